// Reference counting of shared objects (pooled objects, materials) and the error a misuse raises.
#pragma once

#include <stdexcept>

namespace VoTech {

// A call made in a state that does not allow it ("Object is already released").
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class IRefCountObject {
public:
    virtual ~IRefCountObject() = default;
    // One more reference; returns the object itself. Extensions::Retain gives it back with its own type.
    virtual IRefCountObject* Retain() = 0;
    // One reference less.
    virtual void Release() = 0;

protected:
    IRefCountObject() = default;
    IRefCountObject(const IRefCountObject&) = default;
    IRefCountObject& operator=(const IRefCountObject&) = default;
};

}  // namespace VoTech
