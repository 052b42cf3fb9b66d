// The preprocessor elements that the skin parser handles itself: INCLUDE, INCLUDE_ONCE, VARIABLE,
// LOCAL_VARIABLE, DEFINE, UNDEFINE, TEMPLATE and REPEAT.
#include "Wexel/Core/Containers/ClassicNumbers.h"
#include "Wexel/Core/Containers/StringTokenizer.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Formula/FormulaBuilder.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace Wexel::AppEngine {

namespace {

// A formula's number as a variable's text: an integer in plain decimal, anything else with 20
// significant digits (0.1 gives 0.10000000000000000555), always with a point.
std::string NumberText(double value) {
    char buffer[64];
    // The range test comes before the cast because converting a double outside int's range is
    // undefined behaviour. So 3.0 gives "3" and -0.0 gives "0", while 3000000000.0 fails the test
    // and is printed by the %.20g below, as "3000000000".
    if (std::isfinite(value) && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max() &&
        static_cast<double>(static_cast<int>(value)) == value) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(value));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "%.20g", value);
    // snprintf writes the decimal separator of the C locale in force, a comma for instance, so it
    // is turned back into a point. %.20g writes at most one separator, hence the single
    // replacement.
    const char separator = *std::localeconv()->decimal_point;
    if (separator != '.' && separator != '\0')
        if (char *found = std::strchr(buffer, separator))
            *found = '.';
    return buffer;
}

// A double truncated toward zero into int, held within int's range (NaN gives 0).
int TruncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    // Both limits are tested before the cast, since an out-of-range conversion is undefined. In
    // between, 2.9 gives 2 and -2.9 gives -2.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The value of a constant formula; false when the text is no such formula.
bool EvaluateFormula(const char *formula, double &value) {
    std::unique_ptr<Math::IConstant> constant(CConstantFormulaBuilder::CreateFromFormula(formula));
    if (!constant)
        return false;
    value = constant->GetValue();
    return true;
}

} // namespace

// A file the skin may not read is left out: the including document goes on without it.
bool CSkinParser::OnIncludeStart(const Containers::IConstNamedAttributes &attributes) {
    std::unique_ptr<char[]> path(attributes.GetFilePath("file", m_rootFolder.GetCString()));
    return !PermitsRead(path.get()) || ParseFileContent(path ? path.get() : "");
}

// The path enters m_includedOnce before the file is parsed, so a file that reaches itself again
// through INCLUDE_ONCE is skipped instead of recursing. A repeat counts as success. Plain INCLUDE
// neither consults nor fills this set.
bool CSkinParser::OnIncludeOnceStart(const Containers::IConstNamedAttributes &attributes) {
    std::unique_ptr<char[]> path(attributes.GetFilePath("file", m_rootFolder.GetCString()));
    if (!PermitsRead(path.get()))
        return true;
    const std::string file(path ? path.get() : "");
    if (!m_includedOnce.insert(file).second)
        return true;
    return ParseFileContent(file.c_str());
}

// Only a mode flag is switched here: the attributes are ignored, and the mode holds until
// OnDefineEnd clears it.
bool CSkinParser::OnDefineStart(const Containers::IConstNamedAttributes &) {
    m_definitionMode = true;
    return true;
}

bool CSkinParser::OnDefineEnd() {
    m_definitionMode = false;
    return true;
}

bool CSkinParser::OnUndefineStart(const Containers::IConstNamedAttributes &) {
    m_undefinitionMode = true;
    return true;
}

bool CSkinParser::OnUndefineEnd() {
    m_undefinitionMode = false;
    return true;
}

bool CSkinParser::OnTemplateStart(const Containers::IConstNamedAttributes &attributes) {
    // The flag goes on even when BeginTemplate refuses the id, and stays on until OnTemplateEnd.
    // The recorder then has no open node and drops the elements it is handed.
    m_templateRecording = true;
    return m_templateRecorder.BeginTemplate(attributes);
}

bool CSkinParser::OnTemplateEnd() {
    const bool ended = m_templateRecorder.EndTemplate();
    m_templateRecording = false;
    return ended;
}

// A formula attribute wins over value, which is then not read. On both paths the bytes are counted
// before SetVariable, so a variable over the limit is never set. A name already in use brings a
// warning, unless override is "true", but is overwritten all the same.
bool CSkinParser::OnVariableStart(const Containers::IConstNamedAttributes &attributes) {
    const char *id = attributes.GetValue("id");
    if (!id || !*id) {
        Log(Core::IMessageLog::kError, "mandatory id for VARIABLE attribute empty or missing");
        return false;
    }
    if (m_variables.GetValue(id) && !attributes.IsValueEqual("override", "true"))
        Log(Core::IMessageLog::kWarning,
            (std::string(id) + " variable already in use. New definition will overwrite previous one.").c_str());
    const char *formula = attributes.GetValue("formula");
    if (!formula) {
        const char *value = attributes.GetValue("value");
        if (!CountVariableBytes(id, value))
            return false;
        SetVariable(id, value);
        return true;
    }
    double value = 0.0;
    if (!EvaluateFormula(formula, value)) {
        Log(Core::IMessageLog::kError, (std::string(id) + ":'" + formula + "' is an invalid formula.").c_str());
        return false;
    }
    const std::string text = NumberText(value);
    if (!CountVariableBytes(id, text.c_str()))
        return false;
    SetVariable(id, text.c_str());
    return true;
}

// Charges the id and the value to the document's running total; a null value costs nothing, so id
// "w" with "100" costs 4 bytes. A total exactly at the limit still passes. A refused variable
// leaves the total as it was, so a shorter one may fit later.
bool CSkinParser::CountVariableBytes(const char *id, const char *value) {
    const int64_t bytes = static_cast<int64_t>(std::strlen(id) + (value ? std::strlen(value) : 0));
    if (m_variableBytes + bytes <= m_variableLimit) {
        m_variableBytes += bytes;
        return true;
    }
    // exchange sets the flag and returns its old state, so the error is logged for the first
    // refusal only.
    if (!std::exchange(m_variableLimitReported, true))
        Log(Core::IMessageLog::kError,
            ("Line " + std::to_string(GetCurrentLineNumber()) + ": " + id +
             ": not set: the variables of the document would take more than " + SizeText(m_variableLimit) + " together")
                .c_str());
    return false;
}

bool CSkinParser::OnLocalVariableStart(const Containers::IConstNamedAttributes &attributes) {
    const char *id = attributes.GetValue("id");
    // This must be asked before OnVariableStart, which creates the variable. Only a name that was
    // absent is listed as local; an existing variable just gets the new value and is not listed
    // for removal.
    const bool existed = m_variables.GetValue(id) != nullptr;
    const bool result = OnVariableStart(attributes);
    if (!existed && id && *id)
        m_localVariables.push_back({m_elementDepth - 1, id});
    return result;
}

// The attribute is read as a plain integer first and as a formula only if that fails. On failure
// value is left untouched, and the caller has to choose a fallback.
bool CSkinParser::ReadIntegerOrFormula(const Containers::IConstNamedAttributes &attributes, const char *name,
                                       int &value) {
    const char *found = attributes.GetValue(name);
    const char *text = found ? found : "";
    int integer = 0;
    // The text is a plain integer only if the reader consumed all of it: "12" matches its length
    // of 2, while "12+1" does not and goes on to the formula. A missing attribute is treated as
    // empty text.
    if (CoreUtilities::ReadClassicInt(text, integer) == static_cast<int32_t>(std::strlen(text))) {
        value = integer;
        return true;
    }
    double number = 0.0;
    if (EvaluateFormula(text, number)) {
        value = TruncateToInt(number);
        return true;
    }
    Log(Core::IMessageLog::kError,
        ("Line " + std::to_string(GetCurrentLineNumber()) + ":'" + text + "' is an invalid formula.").c_str());
    return false;
}

// Recording starts even when an attribute is invalid, so that the body is still collected up to
// the end element. A bad count becomes 0, which plays nothing unless an index list is given; a bad
// start becomes 0 and the body still plays.
bool CSkinParser::OnRepeatStart(const Containers::IConstNamedAttributes &attributes) {
    bool result = true;
    if (!ReadIntegerOrFormula(attributes, "count", m_repeatCount)) {
        m_repeatCount = 0;
        result = false;
    }
    if (!ReadIntegerOrFormula(attributes, "start", m_repeatStart)) {
        m_repeatStart = 0;
        result = false;
    }
    const char *indexList = attributes.GetValue("index_list");
    m_repeatIndexList = indexList;
    if (indexList && attributes.GetValue("count"))
        Log(Core::IMessageLog::kWarning, "REPEAT: index_list attribute overrides count attribute");
    m_repeatRecording = true;
    Containers::CNamedAttributes id;
    // The id is fixed because the recorder holds a single body at a time; OnRepeatEnd takes it out
    // under the same name.
    id.SetValue("id", "RepeatTemplate");
    m_repeatRecorder.BeginTemplate(id);
    const char *indexName = attributes.GetValue("index_name");
    m_repeatIndexName = indexName ? indexName : "index";
    return result;
}

// Recording is switched off and the state moved into locals before anything is played. Playback
// sends elements back to this parser, and a nested REPEAT among them enters OnRepeatStart and
// writes the same members.
bool CSkinParser::OnRepeatEnd() {
    m_repeatRecorder.EndTemplate();
    m_repeatRecording = false;
    // Remove hands over ownership, so the Clear below cannot delete the body that is about to be
    // played.
    std::unique_ptr<IParsedTemplate> body(m_repeatRecorder.GetTemplates().Remove("RepeatTemplate"));
    const int count = m_repeatCount;
    const int start = m_repeatStart;
    const Core::CString indexList(m_repeatIndexList);
    const Core::CString indexName(m_repeatIndexName);
    m_repeatRecorder.Clear();
    m_repeatCount = 0;
    m_repeatStart = 0;
    m_repeatIndexList.Clear();
    m_repeatIndexName.Clear();
    if (!body)
        return true;
    // An empty index list counts as none and falls back to count. The list "a;b" plays the body
    // twice, with the index "a" and then "b".
    if (!indexList.IsEmpty()) {
        CoreUtilities::CStringTokenizer tokens(indexList, ';');
        for (tokens.First(); !tokens.IsDone() && !ExpansionStopped(); tokens.Next())
            PlayRepetition(*body, indexName.GetCString(), tokens.GetCurrent().GetCString());
    } else {
        // A start of 5 and a count of 3 give 5, 6 and 7; a count of zero or less plays nothing.
        // The sum is formed in long long, so a start at int's maximum can go on to 2147483648
        // without overflow.
        for (int i = 0; i < count && !ExpansionStopped(); ++i)
            PlayRepetition(*body, indexName.GetCString(), std::to_string(static_cast<long long>(start) + i).c_str());
    }
    return true;
}

void CSkinParser::PlayRepetition(IParsedTemplate &body, const char *indexName, const char *index) {
    // Each repetition counts towards the element limit, so that an empty body repeated without end
    // stops too.
    if (!CountElement("REPEAT"))
        return;
    ++m_elementDepth;
    Containers::CNamedAttributes parameters;
    parameters.SetValue(indexName, index);
    std::unique_ptr<IParsedTemplateInstance> instance(body.CreateInstance(parameters, *this));
    // The stack holds a bare pointer, so the instance has to leave it before it is destroyed. The
    // depth is lowered before PopLocalVariables, so that locals made inside the body end with this
    // repetition.
    m_substitutionStack.push_back(instance.get());
    instance->Play();
    RemoveFromSubstitutionStack(instance.get(), false);
    instance.reset();
    --m_elementDepth;
    PopLocalVariables();
}

} // namespace Wexel::AppEngine
