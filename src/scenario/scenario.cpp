#include "scenario/scenario.h"

#include <ostream>

#include "scenario/execution.h"
#include "scenario/script.h"

namespace zelvora::scenario {

FileResult runScenarioText(const std::string& name, const std::string& text, const CueLengths& lengths,
                           std::ostream& out, const Limits& limits) {
    const Script script = readScript(text);
    Execution run(name, script, lengths, &out, limits);
    run.runToEnd();
    return run.finish();
}

FileResult runScenarioFile(const std::string& path, const CueLengths& lengths, std::ostream& out) {
    FileText file = readScenarioFile(path);
    if (file.error) {
        out << printable(path + ": error: " + *file.error) << "\n";
        FileResult result;
        result.error = true;
        result.firstFailure = Failure{path, 0, {}, {}, {}, printable(path + ": error: " + *file.error)};
        return result;
    }
    const Script script = readScript(file.text);
    // The text is no longer needed once read: only the steps stay.
    std::string().swap(file.text);
    Execution run(path, script, lengths, &out);
    run.runToEnd();
    return run.finish();
}

}  // namespace zelvora::scenario
