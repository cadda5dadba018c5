#pragma once
// Code page 932 for libxml2: documents that declare "Shift_JIS" or "CP932"
// are read and written through the system's converter, so every character of
// the code page (the NEC and IBM rows, 0x5C as backslash, 0x8160 as the wave
// dash of Windows) survives a save and a load.

// Registers the encodings "Shift_JIS" and "CP932" with libxml2, once per
// process; call before any parse or save.
void RegisterSjisEncoding();

// The two conversion steps in libxml2's streaming form: convert as much of `in`
// as fits into `out`, set *inlen to the bytes consumed and *outlen to the bytes
// produced. A character cut off at the end of `in` is left for the next call.
// Return the bytes produced, or -2 when a character cannot be converted (then
// *inlen is the offset of that character).
int SjisToUtf8Chunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
int Utf8ToSjisChunk(unsigned char* out, int* outlen, const unsigned char* in, int* inlen);
