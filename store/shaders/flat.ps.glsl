// One colour for the whole surface.
void main() {
    gl_FragColor = pc[0];
}
