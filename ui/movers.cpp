/*
 * Each Update takes the frame time of the mover's controller and turns it into a new transform,
 * either as a step from the present place or by evaluating a path at totalElapsed. Start captures
 * or derives what Update relies on, such as the wave's axes and the hypotrochoid's shape, so it
 * has to run first. The wave and the hypotrochoid check their authored values earlier still, in
 * Awake.
 */
#include "ui/movers.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/graphics/screen.h"
#include "framework/time/time_manager.h"

namespace VoTech {
namespace {

// Switches the mover off after logging, so that Update does not evaluate a path that would divide
// by zero.
void Refuse(engine::Component& mover, const char* kind, const std::string& why) {
    engine::Log::Error(std::string(kind) + " on \"" + mover.object()->name() + "\" is refused: " + why);
    mover.SetEnabled(false);
}

}  // namespace

void Mover::Fields(engine::FieldSet& f) {
    f("timeGroup", timeGroup)("setRotation", setRotation)("speed", speed)("totalElapsed", totalElapsed);
}

std::shared_ptr<TimeController> Mover::time() const {
    // Without a manager time_ stays null and the next call tries again; once a controller is held,
    // changing timeGroup has no effect.
    if (!time_)
        if (TimeManager* manager = TimeManager::current()) time_ = manager->GetController(timeGroup);
    return time_;
}

float Mover::FrameTime() const {
    const std::shared_ptr<TimeController> t = time();
    // Without a controller no time passes, so the mover holds its place.
    return t ? t->dt() : 0.0f;
}

engine::Vec2 Mover::Right() const {
    const float a = transform().rotation() * kDegToRad;
    return {std::cos(a), std::sin(a)};
}

void Mover::SetHeading(float degrees) {
    engine::Transform& t = transform();
    // The world difference is added to the local rotation, so a turned parent is allowed for:
    // parent 30, local 10 and heading 90 give 10 + (90 - 40) = 60 locally.
    t.SetLocalRotation(t.localRotation() + (degrees - t.rotation()));
}

void MoveForward::Update() {
    const float dt = FrameTime();
    totalElapsed += dt;
    engine::Transform& t = transform();
    // Right() is read anew each frame, so turning the object bends its course.
    t.SetPosition(t.position() + engine::Vec3(Right() * (speed * dt), 0));
}

void MoveBounce::Fields(engine::FieldSet& f) {
    Mover::Fields(f);
    f("BounceBound", BounceBound)("left", left)("right", right)("top", top)("bottom", bottom);
}

void MoveGravity::Fields(engine::FieldSet& f) {
    Mover::Fields(f);
    f("Gravity", Gravity)("Velocity", Velocity);
}

// The launch replaces a Velocity read from the fields.
void MoveGravity::Start() { Velocity = engine::Vec3(Right() * speed, 0); }

void MoveGravity::Update() {
    const std::shared_ptr<TimeController> controller = time();
    if (!controller || controller->IsPaused()) return;
    const float dt = controller->dt();
    // Velocity changes first and the move uses the new value: from rest, Gravity y -10 and dt 0.1
    // give -1, then a drop of 0.1.
    Velocity += Gravity * dt;
    engine::Transform& t = transform();
    t.SetPosition(t.position() + Velocity * dt);
}

void MoveElliptic::Fields(engine::FieldSet& f) {
    Mover::Fields(f);
    f("A", A)("B", B)("Phase", Phase)("Center", Center)("RelativeToParent", RelativeToParent)("SetZ", SetZ);
}

void MoveElliptic::Start() {
    // Decided once: a parent gained later is ignored, and if the parent is lost Place treats
    // Center as a world position.
    hasParent_ = RelativeToParent && transform().parent();
    // totalElapsed is not reset, so an authored value chooses the starting point on the ellipse.
    Place(totalElapsed);
}

void MoveElliptic::Update() {
    totalElapsed += FrameTime() * speed;
    Place(totalElapsed);
}

void MoveElliptic::Place(float t) {
    const MoverPose pose = EllipsePose(A, B, Phase, Center, t, speed > 0);
    engine::Transform& tr = transform();
    engine::Vec3 p = tr.position();
    engine::Object* parent = hasParent_ ? tr.parent() : nullptr;
    if (parent) {
        const engine::Vec3 origin = parent->transform().position();
        // With SetZ the height on the ellipse is added to the parent's depth: height 2 and parent
        // z 5 give 7.
        p = {pose.position.x + origin.x, pose.position.y + origin.y, SetZ ? pose.position.y + origin.z : p.z};
    } else {
        p = {pose.position.x, pose.position.y, p.z};
    }
    tr.SetPosition(p);
    if (setRotation) SetHeading(pose.heading);
}

void MoveSpiral::Fields(engine::FieldSet& f) {
    Mover::Fields(f);
    f("rotationSpeed", rotationSpeed)("startRadius", startRadius)("radiusSpeed", radiusSpeed);
}

void MoveSpiral::Start() {
    totalElapsed = 0;
    origin_ = transform().position();
    radius_ = startRadius;
}

void MoveSpiral::Update() {
    const float dt = FrameTime();
    totalElapsed += dt;
    radius_ += dt * radiusSpeed;
    const float alpha = totalElapsed * rotationSpeed * kDegToRad;
    // Up along world +x (turned −90°) while swinging right, along −x while swinging left.
    SetHeading(std::cos(alpha) >= 0 ? -90.0f : 90.0f);
    // Computed from origin_, so outside changes to the position are overwritten. With
    // rotationSpeed 90, one second gives alpha 90 degrees and x a full radius_ to the right.
    transform().SetPosition({origin_.x + radius_ * std::sin(alpha), origin_.y + totalElapsed * speed, origin_.z});
}

void MoveWave::Fields(engine::FieldSet& f) {
    Mover::Fields(f);
    f("Ampliphy", Ampliphy)("WaveLength", WaveLength)("Phase", Phase);
}

void MoveWave::Awake() {
    if (auto why = WaveRefusal(WaveLength)) Refuse(*this, "MoveWave", *why);
}

void MoveWave::Start() {
    const engine::Vec3 p = transform().position();
    basePosition = p.xy();
    // Captured once because Update turns the object with the wave; reading it each frame would
    // feed that turn back into the course.
    baseAngle = transform().rotation();
    const float a = baseAngle * kDegToRad;
    direction = {std::cos(a), std::sin(a)};
    ortogonal = {-std::sin(a), std::cos(a)};
}

void MoveWave::Update() {
    // A distance, so totalElapsed measures travel here, not seconds; slowing the group leaves the
    // wave's shape unchanged.
    const float step = speed * FrameTime();
    basePosition += direction * step;
    totalElapsed += step;
    const WaveOffset wave = WaveAt(Ampliphy, WaveLength, Phase, totalElapsed);
    engine::Transform& t = transform();
    // The side offset is added to the straight base line afresh; storing it in basePosition would
    // make the swings pile up.
    t.SetPosition(engine::Vec3(basePosition + ortogonal * wave.side, t.position().z));
    SetHeading(baseAngle + wave.heading);
}

void MoveHypotrochoid::Fields(engine::FieldSet& f) {
    Mover::Fields(f);
    f("R1", R1)("R2Scale", R2Scale)("D", D)("Phase", Phase)("Eccentricity", Eccentricity)("Center", Center)(
        "ScaleWithScreen", ScaleWithScreen)("GizmoSteps", GizmoSteps)("GizmoStep", GizmoStep);
}

void MoveHypotrochoid::Awake() {
    if (auto why = HypotrochoidRefusal(R1, R2Scale)) Refuse(*this, "MoveHypotrochoid", *why);
}

void MoveHypotrochoid::Start() {
    // The factor is 1 on a 4:3 screen and about 1.33 at 1920 by 1080. It multiplies Eccentricity
    // in place, so a second Start would apply it twice.
    if (ScaleWithScreen && engine::Screen::height() > 0)
        Eccentricity *=
            static_cast<float>(engine::Screen::width()) * 0.75f / static_cast<float>(engine::Screen::height());
    // Place reads only this derived shape, so later changes to R1 or R2Scale do not alter the
    // path.
    shape = HypotrochoidShape::Of(R1, R2Scale);
    Place(totalElapsed);
}

void MoveHypotrochoid::Update() {
    totalElapsed += speed * FrameTime();
    Place(totalElapsed);
}

void MoveHypotrochoid::Place(float t) {
    const MoverPose pose = HypotrochoidPose(shape, D, Eccentricity, Phase, Center, t);
    engine::Transform& tr = transform();
    tr.SetPosition({pose.position.x, pose.position.y, tr.position().z});
    if (setRotation) SetHeading(pose.heading);
}

}  // namespace VoTech
