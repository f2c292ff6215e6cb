#pragma once
// Records of the transport itself: the envelope of every socket frame and the update manifest.

#include "records/Forward.h"
#include "records/Json.h"

namespace scripts {

// The envelope of every socket frame, in both directions.
struct SocketMessage {
    Text controller;  // the server-side area; "server" in the session-id frame
    Text action;      // the message class name; "OnSessionId" in the session-id frame
    int code{};       // above 0 in an incoming frame: a server error
    Text msg;         // the error text; the session id in the session-id frame; null in requests
    bool backed{};    // local: the reply of a pending request has arrived; false on the wire
    Text data;        // the JSON text of the message object
};
VELKOR_RECORD(SocketMessage, controller, action, code, msg, backed, data)

// One file of the update manifest.
struct UpdateFileInfo {
    Text name{""};        // relative to the platform folder, e.g. a bundle file name
    Text md5{""};         // lower-case hex digest
    std::int64_t size{};  // bytes
};
VELKOR_RECORD(UpdateFileInfo, name, md5, size)

// The update manifest, "updateInfo.json".
struct UpdateInfo {
    float appVersion{};  // the app package the resources belong to
    float resVersion{};  // the resource set
    Refs<UpdateFileInfo> fileInfos{
        std::vector<Ref<UpdateFileInfo>>{}};  // every resource file; starts empty, not null
};
VELKOR_RECORD(UpdateInfo, appVersion, resVersion, fileInfos)

}  // namespace scripts
