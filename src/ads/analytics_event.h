#pragma once
// An analytics event as a value: a name and a parameter dictionary (a JSON
// object in insertion order; null when the event has none).
#include <string>

#include "engine/json/json.h"

namespace fw {

// A parameter value as back-ends that take texts see it: strings as they
// stand, numbers in their shortest digits (1500 -> "1500"), "True"/"False",
// null as the empty text, anything else as compact JSON.
std::string AnalyticsValueText(const Json& value);

class AnalyticsEvent {
 public:
  explicit AnalyticsEvent(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  const Json& Parameters() const { return m_parameters; }
  Json& Parameters() { return m_parameters; }
  void SetParameters(Json parameters) { m_parameters = std::move(parameters); }

  // Adds one entry. A name already present is refused with an error and
  // keeps its first value.
  void AddParameter(const std::string& parameterName, Json value);

  // `name ("a": "1", "b": "2")`; `name ()` without parameters.
  std::string ToString() const;

 private:
  std::string m_name;
  Json m_parameters = Json::object();
};

}  // namespace fw
