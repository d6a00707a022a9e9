#include "meta/number_text.h"

#include "engine/json/json_writer.h"

namespace fw {

std::string DoubleText(double value) {
  std::string text;
  AppendJsonDouble(value, text);
  // The record writer quotes NaN and the infinities and marks whole numbers
  // with ".0"; a read-out wants neither.
  if (text.size() >= 2 && text.front() == '"') return text.substr(1, text.size() - 2);
  if (text.size() > 2 && text.ends_with(".0") && text.find('E') == std::string::npos)
    text.resize(text.size() - 2);
  return text;
}

}  // namespace fw
