/*
 * Turns analytics parameters into text and guards the event's dictionary against repeated names.
 * ToString formats each entry through AnalyticsValueText, so logged values match what text-only
 * back-ends get.
 */
#include "ads/analytics_event.h"

#include "engine/json/json_writer.h"
#include "engine/log/log.h"
#include "meta/number_text.h"

namespace fw {

std::string AnalyticsValueText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return value.get_ref<const Json::string_t&>();
    case Json::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float: return DoubleText(value.get<double>());
    case Json::value_t::null:
    case Json::value_t::discarded: return "";
    default: return WriteJson(value, /*indented=*/false);
  }
}

void AnalyticsEvent::AddParameter(const std::string& parameterName, Json value) {
  // SetParameters may have left null or another non-object here; it is replaced by an empty object
  // so that insertion by key works.
  if (!m_parameters.is_object()) m_parameters = Json::object();
  if (m_parameters.contains(parameterName)) {
    Log::Errorf("AnalyticsEvent {}: parameter '{}' given twice; the first value stays", m_name,
                parameterName);
    return;
  }
  m_parameters[parameterName] = std::move(value);
}

std::string AnalyticsEvent::ToString() const {
  std::string text = m_name + " (";
  if (m_parameters.is_object() && !m_parameters.empty()) {
    for (const auto& [key, value] : m_parameters.items())
      text += "\"" + key + "\": \"" + AnalyticsValueText(value) + "\", ";
    // Cuts the last separator: one entry a=1 gives `"a": "1", ` and loses its final two
    // characters. The emptiness check guarantees there is one to cut.
    text.resize(text.size() - 2);
  }
  return text + ")";
}

}  // namespace fw
