#version 120
// Passes the world position on, so that each pixel gets its own distance to the camera.
uniform mat4 worldViewProj;
uniform mat4 world;
varying vec3 worldPosition;

void main()
{
    worldPosition = (world * gl_Vertex).xyz;
    gl_Position = worldViewProj * gl_Vertex;
}
