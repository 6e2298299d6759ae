#pragma once

// A data file as another program might have written it: its own spacing and
// key order, upper- and lower-case UUIDs, whole and fractional dates (one in
// exponent form), null and absent optional fields, a key we don't know at the
// top level and inside a record, and version 7.
inline constexpr const char* handWrittenDataFile = R"({"version": 7, "exportedBy": {"app": "elsewhere", "build": 12},
 "todos": [
  {"id": "3f2504e0-4f89-41d3-9a0c-0305e82c3301", "title": "Buy milk", "isDone": false,
   "sortIndex": 1, "createdAt": 791990000.75, "dueDate": null, "colour": "green"},
  {"createdAt": 791900000, "sortIndex": 0, "dueDate": 791942400, "doneAt": 791995000,
   "isDone": true, "title": "Pay rent \/ flat", "id": "3F2504E0-4F89-41D3-9A0C-0305E82C3302"}
 ],
 "reminders": [
  {"id": "0f5b4c8e-2c1d-4e3a-9B7F-6A5D4C3B2A19", "title": "Call bank", "note": null,
   "anchorDate": 792000000, "dueDate": 792086400.25, "timeZoneID": "Europe/Berlin",
   "repeatRule": "daily", "isHighPriority": true, "snoozedUntil": 792087300.5,
   "completedAt": null, "createdAt": 791996400},
  {"title": "Stretch \"now\"", "id": "A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D", "anchorDate": 7.92e8,
   "dueDate": 792000000.0, "timeZoneID": "UTC", "repeatRule": "none", "isHighPriority": false,
   "note": "caf\u00e9", "lastPresentedAt": 792000001, "completedAt": 792000002.125,
   "createdAt": -31622400}
 ]}
)";

// The same document as this program writes it back after a change that
// changes nothing: keys sorted at every level, nulls and unknown keys gone,
// version kept, UUIDs in upper case, records in file order.
inline constexpr const char* handWrittenDataFileRewritten = R"({
  "reminders" : [
    {
      "anchorDate" : 792000000,
      "createdAt" : 791996400,
      "dueDate" : 792086400.25,
      "id" : "0F5B4C8E-2C1D-4E3A-9B7F-6A5D4C3B2A19",
      "isHighPriority" : true,
      "repeatRule" : "daily",
      "snoozedUntil" : 792087300.5,
      "timeZoneID" : "Europe\/Berlin",
      "title" : "Call bank"
    },
    {
      "anchorDate" : 792000000,
      "completedAt" : 792000002.125,
      "createdAt" : -31622400,
      "dueDate" : 792000000,
      "id" : "A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D",
      "isHighPriority" : false,
      "lastPresentedAt" : 792000001,
      "note" : "café",
      "repeatRule" : "none",
      "timeZoneID" : "UTC",
      "title" : "Stretch \"now\""
    }
  ],
  "todos" : [
    {
      "createdAt" : 791990000.75,
      "id" : "3F2504E0-4F89-41D3-9A0C-0305E82C3301",
      "isDone" : false,
      "sortIndex" : 1,
      "title" : "Buy milk"
    },
    {
      "createdAt" : 791900000,
      "doneAt" : 791995000,
      "dueDate" : 791942400,
      "id" : "3F2504E0-4F89-41D3-9A0C-0305E82C3302",
      "isDone" : true,
      "sortIndex" : 0,
      "title" : "Pay rent \/ flat"
    }
  ],
  "version" : 7
})";
