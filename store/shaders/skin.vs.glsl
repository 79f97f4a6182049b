// Skins a vertex by up to four joints of the pose, as the main processor does: each weight
// takes the vertex position through its joint's rotation and translation. "bones" holds seven
// values a joint, one a register in x: orientation x, y, z, w, then position x, y, z. Then the
// world, view and projection matrices (stored transposed: one row a register).
const int kBones = 12;
const int kMaxJoints = 30;

vec4 rows(vec4 p, int first) {
    return vec4(dot(p, vc[first]), dot(p, vc[first + 1]), dot(p, vc[first + 2]), dot(p, vc[first + 3]));
}

vec3 byJoint(vec3 p, int joint) {
    int r = kBones + clamp(joint, 0, kMaxJoints - 1) * 7;
    float x = vc[r].x;
    float y = vc[r + 1].x;
    float z = vc[r + 2].x;
    float w = vc[r + 3].x;
    vec3 t = vec3(vc[r + 4].x, vc[r + 5].x, vc[r + 6].x);
    return vec3(p.x * (1.0 - 2.0 * (y * y + z * z)) + p.y * 2.0 * (x * y + w * z) + p.z * 2.0 * (x * z - w * y),
                p.x * 2.0 * (x * y - w * z) + p.y * (1.0 - 2.0 * (x * x + z * z)) + p.z * 2.0 * (y * z + w * x),
                p.x * 2.0 * (x * z + w * y) + p.y * 2.0 * (y * z - w * x) + p.z * (1.0 - 2.0 * (x * x + y * y))) +
           t;
}

void main() {
    // The indices arrive as a colour: bytes back in their stored order.
    ivec4 joints = ivec4(blendIndices.zyxw * 255.001953);
    vec3 p = gl_Vertex.xyz;
    vec3 skinned = blendWeights.x * byJoint(p, joints.x) + blendWeights.y * byJoint(p, joints.y) +
                   blendWeights.z * byJoint(p, joints.z) + blendWeights.w * byJoint(p, joints.w);
    // Plain vertices (a mesh not skinned yet, or a model without a skeleton) carry no weights
    // and are drawn where they are, as without the program.
    if (dot(blendWeights, vec4(1.0)) == 0.0) {
        skinned = p;
    }
    vec4 world = rows(vec4(skinned, 1.0), 0);
    gl_Position = rows(rows(world, 4), 8);
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
