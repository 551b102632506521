#pragma once

// The node types of the zoom view's nodes as the node control numbers them,
// for the core, which has no node control.
namespace ZoomNodeType {
inline constexpr int Constant = 3;
inline constexpr int Attribute = 4;
inline constexpr int RecordSet = 5;
inline constexpr int Function = 6;
inline constexpr int Parameter = 7;
inline constexpr int Activity = 8;
} // namespace ZoomNodeType
