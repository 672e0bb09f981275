// Forward declarations of the engine core, so that headers that only name its types stay light.
#pragma once

namespace engine {

class Instance;
template <class T>
class Ref;
class Object;
class Transform;
class Component;
class Scene;
class SceneBuilder;
class Engine;
class FieldSet;
class ComponentRegistry;
struct Template;
class Routine;
class RoutineRunner;
class WaitHandle;
class AsyncOperation;
struct Time;
class Connection;

// Objects are on layers 0..31; a scene value outside is refused.
inline constexpr int kLayerCount = 32;

}  // namespace engine
