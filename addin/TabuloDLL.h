#pragma once
// The exports of libTabuloAddin.so, called by the spreadsheet. Texts are null-
// terminated code page 932 byte strings; a null text pointer is the empty text.
// Every text result follows the text-buffer rule (TextResultBuffer.h): the int32
// behind the length pointer holds the buffer's capacity on entry and the full
// length of the text plus 1 on return. Each returns 0 on success, -1 on failure.
#include <cstdint>

#if defined(__GNUC__)
#define TABULO_EXPORT __attribute__((visibility("default")))
#else
#define TABULO_EXPORT
#endif

extern "C" {

// Starts the editor with the parameter text Param (split into arguments by the
// command-line rules). On failure MsgBuf holds where to get the editor.
TABULO_EXPORT int32_t TabuloStart(const char* Param, char* MsgBuf, int32_t* MsgLen);

// The reference text of the data file FileName: the whole text for Page <= 0,
// else the lines of that page, each line followed by CR LF. On failure OutBuf
// holds the message.
TABULO_EXPORT int32_t TabuloGetDsp(const char* FileName, char* OutBuf, int32_t* OutLen, int32_t Page);

// The value of the variable VarName of the data file FileName in *Answer
// (0.0 on failure, when ErrBuf holds the message).
TABULO_EXPORT int32_t TabuloGetAns(const char* FileName, const char* VarName, double* Answer, char* ErrBuf,
                                   int32_t* ErrLen);
}
