#version 120
// Depth laid across the image: what is nearer the camera lands further left (the near plane at the left edge,
// the far plane at the right one); the height stays.
uniform mat4 worldViewProj;

void main()
{
    vec4 p = worldViewProj * gl_Vertex;
    gl_Position = vec4(p.z, p.y, 0.0, p.w);
}
