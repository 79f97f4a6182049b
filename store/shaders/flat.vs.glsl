// Position through the world, view and projection matrices (stored transposed: one row a
// register); the first texture coordinate passes on.
vec4 rows(vec4 p, int first) {
    return vec4(dot(p, vc[first]), dot(p, vc[first + 1]), dot(p, vc[first + 2]), dot(p, vc[first + 3]));
}

void main() {
    vec4 world = rows(vec4(gl_Vertex.xyz, 1.0), 0);
    gl_Position = rows(rows(world, 4), 8);
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
