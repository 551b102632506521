#pragma once

// The node types of a drawing window, numbered as the node control's
// enumeration Node numbers them, for code that has no node control. A node's
// type is stored and handed around as this number.
namespace NodeTypes {
enum Node : int {
    Nothing = 0,
    DataType = 1,
    FunctionType = 2,
    Constant = 3,
    Attribute_ = 4,
    Recordset = 5,
    Function_ = 6,
    Parameter = 7,
    Activity = 8,
    Log = 9,
    Comment = 10,
};
} // namespace NodeTypes
