// The two interfaces of the opacity tree: what receives a controller's opacity, and anything with an opacity.
#pragma once

namespace VoTech {

// Every visual and every inner node of the opacity tree.
class IVoOpacityControllable {
public:
    virtual ~IVoOpacityControllable() = default;
    // The parent's effective opacity has become `value` (0..1).
    virtual void ControllerOpacityChanged(float value) = 0;

protected:
    IVoOpacityControllable() = default;
    IVoOpacityControllable(const IVoOpacityControllable&) = default;
    IVoOpacityControllable& operator=(const IVoOpacityControllable&) = default;
};

// Anything with a settable opacity (0..1).
class IVoOpaque {
public:
    virtual ~IVoOpaque() = default;
    virtual float opacity() const = 0;
    virtual void SetOpacity(float value) = 0;

protected:
    IVoOpaque() = default;
    IVoOpaque(const IVoOpaque&) = default;
    IVoOpaque& operator=(const IVoOpaque&) = default;
};

}  // namespace VoTech
