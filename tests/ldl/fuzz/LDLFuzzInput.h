#pragma once

#include <cstddef>
#include <cstdint>

// One fuzz input through the LDL template parser and engine. The bytes up to
// the first line feed (at most 24) define the template's variables, three a
// variable in order of appearance: its kind, its value source and the number
// of its elements, each the byte's distance from "0"; the rest is the
// template, one byte a character. The context is fixed: activity Join1, two
// input sources, two outputs and the recordset node Orders. Traps on a result
// past the cap and on anything thrown.
int RunLDLFuzzInput(const std::uint8_t* data, std::size_t size);
