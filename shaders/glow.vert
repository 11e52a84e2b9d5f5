#version 120
// Full-screen quad: the vertices already lie in clip space (-1..1).
varying vec2 uv;

void main()
{
    uv = vec2(gl_Vertex.x + 1.0, gl_Vertex.y + 1.0) * 0.5;
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
}
