// The diffuse texture as painted, brightened by the highlight (1: no change, up to 2).
void main() {
    vec4 colour = texture2D(s0, gl_TexCoord[0].xy);
    gl_FragColor = vec4(colour.rgb * pc[0].x, colour.a);
}
