// Forward declarations of the framework's main types, so that headers that only name them stay light.
#pragma once

namespace VoTech {

class VoInputManager;
class VoInputLayer;
class VoTouchInfo;
class VoSoundManager;
class VoAudioClipAlias;
class Localization;
class TimeController;
class SaveStorage;

}  // namespace VoTech

namespace VoTech::Telemetry {

class TelemetryManager;
class SendingManager;
class TelemetryConfiguration;

}  // namespace VoTech::Telemetry
