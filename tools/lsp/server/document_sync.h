// The texts of the open documents, kept as the client's notifications arrive:
// the input thread applies each didOpen, didChange, didClose and didSave the
// moment it is read, so the server's thread, busy checking or blocked writing to
// a client that does not read, never has changes queued for it. A full text
// replaces the one before; the server takes the current text when it checks.
// The server's thread is told only which document changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "../documents/open_document.h"
#include "../documents/position_encoding.h"
#include "../protocol/json_rpc.h"

namespace Varnix::LanguageServer {

struct DocumentEvent {
    enum class Kind { opened, changed, closed, problem };
    Kind kind = Kind::problem;
    std::string uri;
    std::string problem;  // for Kind::problem: what to log
};

class DocumentSync {
public:
    // Takes a document notification and applies it; anything else (requests,
    // other notifications) is left to the server: nothing is returned for it.
    // Before initialize and after shutdown document notifications are dropped.
    std::optional<DocumentEvent> take(IncomingMessage& message);
    // A message too large to read, by its first bytes.
    std::optional<DocumentEvent> takeSkipped(std::string_view head, std::size_t length);
    // A message that memory ran out reading, by its body.
    std::optional<DocumentEvent> takeUnreadable(std::string_view body);

    // The document as it is now; null when it is not open.
    std::shared_ptr<const OpenDocument> current(const std::string& uri) const;
    PositionEncoding positionEncoding() const;

private:
    using Document = std::shared_ptr<OpenDocument>;  // never changed once the lock is let go

    DocumentEvent open(Json& params);
    DocumentEvent change(Json& params);
    DocumentEvent save(Json& params);
    DocumentEvent close(Json& params);

    // A document handed out is never changed (a check may be reading it): a change
    // makes a new one, empty, to be given the new text.
    OpenDocument& replaced(const std::string& uri);
    // Marks the document out of sync, if even that memory is there.
    OpenDocument* outOfSync(const std::string& uri);
    void changed(OpenDocument& document, const Json& version);
    std::optional<DocumentEvent> loseText(const std::string& uri, const Json& version, std::size_t messageBytes);

    mutable std::mutex mutex;
    std::map<std::string, Document> documents;
    std::uint64_t lastRevision = 0;
    PositionEncoding encoding = PositionEncoding::utf16;
    bool initialized = false;
    bool shutDown = false;
};

}  // namespace Varnix::LanguageServer
