#version 120
// The image turned a quarter round: what is higher on screen lands further left. Render textures may be drawn
// upside down (flipping is -1 then), and up must still be up.
uniform mat4 worldViewProj;
uniform float flipping;

void main()
{
    vec4 p = worldViewProj * gl_Vertex;
    gl_Position = vec4(-p.y * flipping, p.x * flipping, p.z, p.w);
}
