#pragma once
// The frame around every export call: calls from several threads of the host
// run one after the other, the host's floating-point environment is left as it
// was, and nothing thrown inside crosses into the host.
#include <cstdint>
#include <functional>

// Runs body under the process-wide export lock with the default floating-point
// environment, restores the caller's environment afterwards and returns body's
// result. Anything thrown gives -1 and a message stored in msgBuf/msgLen by the
// text-buffer rule.
int32_t RunExport(char* msgBuf, int32_t* msgLen, const std::function<int32_t()>& body);
