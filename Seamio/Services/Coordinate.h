#pragma once
// Points, stitch vectors and covered areas, copied by value.

template <class T>
class Coordinate_T {
public:
    Coordinate_T() : x(T()), y(T()) {}
    Coordinate_T(T x_, T y_) : x(x_), y(y_) {}
    Coordinate_T(const Coordinate_T&) = default;
    Coordinate_T& operator=(const Coordinate_T&) = default;
    virtual ~Coordinate_T() = default;

    T getX() const { return x; }
    T getY() const { return y; }
    void setX(T v) { x = v; }
    void setY(T v) { y = v; }
    void set(T x_, T y_) { x = x_; y = y_; }

    Coordinate_T operator+(const Coordinate_T& o) const { return Coordinate_T(x + o.x, y + o.y); }
    Coordinate_T operator-(const Coordinate_T& o) const { return Coordinate_T(x - o.x, y - o.y); }
    Coordinate_T& operator+=(const Coordinate_T& o) { x = x + o.x; y = y + o.y; return *this; }
    Coordinate_T& operator-=(const Coordinate_T& o) { x = x - o.x; y = y - o.y; return *this; }
    bool operator!=(const Coordinate_T& o) const { return !(x == o.x && y == o.y); }
    bool operator==(const Coordinate_T& o) const { return x == o.x && y == o.y; }

    T x;
    T y;
};

template <class T>
class Coordinate3D_T {
public:
    Coordinate3D_T() : x(T()), y(T()), z(T()) {}
    Coordinate3D_T(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    Coordinate3D_T(const Coordinate3D_T&) = default;
    Coordinate3D_T& operator=(const Coordinate3D_T&) = default;
    virtual ~Coordinate3D_T() = default;

    T getX() const { return x; }
    T getY() const { return y; }
    T getZ() const { return z; }
    void setX(T v) { x = v; }
    void setY(T v) { y = v; }
    void setZ(T v) { z = v; }
    void set(T x_, T y_, T z_) { x = x_; y = y_; z = z_; }

    Coordinate3D_T operator+(const Coordinate3D_T& o) const { return Coordinate3D_T(x + o.x, y + o.y, z + o.z); }
    Coordinate3D_T operator-(const Coordinate3D_T& o) const { return Coordinate3D_T(x - o.x, y - o.y, z - o.z); }
    bool operator==(Coordinate3D_T o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(Coordinate3D_T o) const { return !(*this == o); }

    T x;
    T y;
    T z;
};

// Stored x1, x2, y1, y2 but built and set as x1, y1, x2, y2; never normalised.
template <class T>
class Rect_T {
public:
    Rect_T() : x1(T()), x2(T()), y1(T()), y2(T()) {}
    Rect_T(T x1_, T y1_, T x2_, T y2_) : x1(x1_), x2(x2_), y1(y1_), y2(y2_) {}
    Rect_T(const Rect_T&) = default;
    Rect_T& operator=(const Rect_T&) = default;
    virtual ~Rect_T() = default;

    void SetBounds(T x1_, T y1_, T x2_, T y2_) { x1 = x1_; y1 = y1_; x2 = x2_; y2 = y2_; }
    T getX1() const { return x1; }
    T getX2() const { return x2; }
    T getY1() const { return y1; }
    T getY2() const { return y2; }
    void setX1(T v) { x1 = v; }
    void setX2(T v) { x2 = v; }
    void setY1(T v) { y1 = v; }
    void setY2(T v) { y2 = v; }

    T x1;
    T x2;
    T y1;
    T y2;
};
