// The text of a project file as it lies on disk: where each top-level key
// and value is, so that a save rewrites only the values it changes and the
// rest of the file (order, layout, keys this program does not know) stays
// byte for byte. A person edits project.json by hand, and other tools put
// keys of their own in it: a save that wrote the whole object anew would
// reorder their keys and lose their layout.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// The keys of a JSON object's text in the order they are written, each
// once. The text must be a valid JSON object.
std::vector<std::string> ObjectKeysInOrder(const std::string& text);

// The text of a JSON object whose values were `before` and are to become
// `after`: every value that differs is written anew in its place, keys that
// `after` lacks are taken out with their comma, and keys new to it are
// added at the end in the layout of the last member. Everything else is
// left as it was. The text must be a valid JSON object holding `before`.
std::string EditedObjectText(const std::string& text, const nlohmann::json& before, const nlohmann::json& after);

// A value as this program writes it: on one line, ", " between items and
// ": " after keys, object keys in sorted order.
std::string JsonValueText(const nlohmann::json& value);
// A number as this program writes it: a whole number up to 2^53 in
// magnitude as an integer, any other in its shortest round-trip digits, in
// plain or exponent form, whichever is shorter (the plain one on a tie):
// 0.1, 100000, 1e-04, 0.00012, 1e+16; "null" for one that is not finite.
std::string JsonNumberText(double value);
