// The text of a project file as it lies on disk: where each top-level key
// and value is, so that a save rewrites only the values it changes and the
// rest of the file (order, layout, keys this program does not know) stays
// byte for byte.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// The keys of a JSON object's text in the order they are written, each
// once. The text must be a valid JSON object (QJsonDocument reads it).
QStringList ObjectKeysInOrder(const QByteArray& text);

// The text of a JSON object whose values were `before` and are to become
// `after`: every value that differs is written anew in its place, keys that
// `after` lacks are taken out with their comma, and keys new to it are
// added at the end in the layout of the last member. Everything else is
// left as it was. The text must be a valid JSON object holding `before`.
QByteArray EditedObjectText(const QByteArray& text, const QJsonObject& before, const QJsonObject& after);

// A value as this program writes it: on one line, ", " between items and
// ": " after keys, numbers in their shortest round-trip form (0.1).
QByteArray JsonValueText(const QJsonValue& value);
