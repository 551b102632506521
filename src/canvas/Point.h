#pragma once

// A point in twips of a drawing surface: where an edge attaches to a node.
struct Point {
    Point() = default;
    Point(double x, double y) : y(y), x(x) {}

    double y = 0;
    double x = 0;

    bool operator==(const Point&) const = default;
};
