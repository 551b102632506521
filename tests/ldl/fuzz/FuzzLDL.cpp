// The fuzz target of the LDL template parser and engine (libFuzzer).

#include "LDLFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return RunLDLFuzzInput(data, size);
}
