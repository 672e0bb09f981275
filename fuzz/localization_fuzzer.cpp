// Localization message files: reading never throws, whatever the text.
#include "framework/localization/message_tables.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    VoTech::MessageTables tables;
    VoTech::MessageFileReader::Read(fuzzing::AsText(data, size), "Fuzz", "fuzz", tables);
    return 0;
}
