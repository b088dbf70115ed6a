#version 120
// One exact colour.
uniform vec4 colour;

void main()
{
    gl_FragColor = colour;
}
