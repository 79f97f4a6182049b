#pragma once
// Converters from the attribute texts of content files to numbers, flags, vectors and
// quaternions. Each returns true on success and writes its target only then (the vector
// parsers keep what they converted before a fault); faults in vector texts are logged.
// Every converter takes null as missing text and is safe on any thread.
#include <string>
#include <vector>

#include "core/Quaternionf.h"
#include "core/Vector2f.h"
#include "core/Vector2i.h"
#include "core/Vector3f.h"
#include "core/Vector3i.h"

namespace tesk {

// The C run time's reading (atof, atoi): leading blanks skipped, reading stops at the first
// character that does not fit, text without a number gives 0. False only for null text.
bool StringToFloat(const char* text, float& out);
bool StringToInt(const char* text, int& out);
bool StringToUInt(const char* text, unsigned& out);
bool StringToShort(const char* text, short& out);
bool StringToUShort(const char* text, unsigned short& out);
bool StringToChar(const char* text, char& out);
bool StringToUChar(const char* text, unsigned char& out);

// "true" or "1" give true, "false" or "0" false; any other text returns false.
bool StringToBool(const char* text, bool& out);

// A hexadecimal number with or without "0x"; false when it does not read as an int.
bool HexStringToInt(const char* text, int& out);

// Vectors written as components separated by ";" and closed by ";", ")" or a line end, with
// optional round brackets and blanks: "(1.5; 2)". A component not closed before the end of
// the text is not read. Fewer components than the type has leave the rest as they were.
bool StringToVector2f(const char* text, Vector2f& out);
bool StringToVector2i(const char* text, Vector2i& out);
bool StringToVector3i(const char* text, Vector3i& out);

// The first three (four) numbers between "(", ";" and ")" go into x, y, z (w); missing ones
// leave their component. False only for null text.
bool StringToVector3f(const char* text, Vector3f& out);
bool StringToQuaternionf(const char* text, Quaternionf& out);

// Every non-empty component of a vector text (as for StringToVector2f), in order.
std::vector<float> StringToFloatList(const char* text);

}  // namespace tesk
