#version 120
// The distance from the camera, in thousands of world units, into a 16-bit luminance target.
uniform vec3 cameraPosition;
varying vec3 worldPosition;

void main()
{
    float d = length(worldPosition - cameraPosition) / 1000.0;
    gl_FragColor = vec4(d, d, d, 1.0);
}
