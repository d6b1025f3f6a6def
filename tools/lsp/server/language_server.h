// The protocol's life cycle (initialize, shutdown, exit) and the dispatch of
// every message to what handles it. Single-threaded: messages are handled one at
// a time, in order, and checks run between them when they are due.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "../analysis/document_analyzer.h"
#include "../documents/position_encoding.h"
#include "../protocol/json_rpc.h"
#include "document_store.h"
#include "message_sink.h"
#include "server_options.h"

namespace Varnix::LanguageServer {

class LanguageServer {
public:
    LanguageServer(const DocumentAnalyzer& analyzer, MessageSink& output, ServerOptions serverOptions);

    // One message body, as the framing delivers it.
    void receive(std::string_view body, Clock::time_point now = Clock::now());
    // One message read already, numbered `arrival` in the order the client sent
    // them; a document notification the document sync took already comes as its event.
    void receive(IncomingMessage& message, std::uint64_t arrival, Clock::time_point now = Clock::now());
    void receive(const DocumentEvent& event, Clock::time_point now = Clock::now());
    // The document texts, for the thread that reads the input to keep.
    const std::shared_ptr<DocumentSync>& documentSync() const { return sync; }
    // The largest message to read, for the thread that reads the input: it
    // follows the settings' maxDocumentMiB.
    const std::shared_ptr<std::atomic<std::size_t>>& messageLimit() const { return maxMessageBytes; }
    // How many messages have come in so far, by their arrival numbers (without
    // one, the messages given to receive are counted).
    void countArrivalsWith(std::function<std::uint64_t()> counter) { arrivals = std::move(counter); }
    // The input stream was broken: the message is lost, the server goes on.
    void receiveStreamError(std::string_view problem);

    std::optional<Clock::time_point> nextCheckDue() const { return documents.nextDue(); }
    // Checks the document due first, lets `drainInput` handle the messages that
    // arrived meanwhile, then publishes the diagnostics unless the text changed.
    void runDueCheck(Clock::time_point now, const std::function<void()>& drainInput);

    bool exitRequested() const { return exited; }
    // 0 after shutdown then exit, 1 for an exit without shutdown.
    int exitCode() const { return shutdownReceived ? 0 : 1; }

private:
    using RequestHandler = Json (LanguageServer::*)(Json& params);
    // A request whose result is written as JSON text directly: a large one.
    using TextRequestHandler = std::string (LanguageServer::*)(Json& params);
    using NotificationHandler = void (LanguageServer::*)(Json& params, Clock::time_point now);

    void handleRequest(IncomingMessage& message);
    void handleNotification(IncomingMessage& message, Clock::time_point now);
    static RequestHandler requestHandler(const std::string& method);
    static TextRequestHandler textRequestHandler(const std::string& method);
    static NotificationHandler notificationHandler(const std::string& method);

    Json initialize(Json& params);
    Json shutdown(Json& params);
    Json hover(Json& params);
    Json codeAction(Json& params);
    std::string documentSymbol(Json& params);
    Json completion(Json& params);

    void initialized(Json& params, Clock::time_point now);
    void exit(Json& params, Clock::time_point now);
    void didChangeConfiguration(Json& params, Clock::time_point now);
    void applySettings(const Json& settings);

    // What a request is answered from: the check of the document's current text;
    // else the newest finished check, if the request came in while it ran; else a
    // check made now. So requests that come with every keystroke are answered by
    // one check among them, not one each.
    std::shared_ptr<const CheckedDocument> checkedNow(const std::string& uri);
    // The values the host gets around `offset`, made on the first hover there
    // and kept while that check is the latest.
    const std::vector<Inspection::ValueSpan>& hostValuesAt(const std::shared_ptr<const CheckedDocument>& checked,
                                                           std::size_t offset);
    void publish(const CheckedDocument& document);
    void publishEmpty(const std::string& uri);
    void log(int type, const std::string& text);

    ServerOptions options;
    std::shared_ptr<DocumentSync> sync;
    std::shared_ptr<std::atomic<std::size_t>> maxMessageBytes;
    DocumentStore documents;
    std::uint64_t received = 0;
    std::function<std::uint64_t()> arrivals;
    std::uint64_t requestArrival = 0;  // of the request being answered
    std::shared_ptr<const CheckedDocument> hoveredCheck;  // the check the kept values belong to
    HostValues hovered;
    MessageSink& sink;
    PositionEncoding encoding = PositionEncoding::utf16;
    bool snippetCompletion = false;  // the client takes completions with tab stops
    bool versionedEdits = false;     // the client takes documentChanges
    bool initializeReceived = false;
    bool shutdownReceived = false;
    bool exited = false;
};

}  // namespace Varnix::LanguageServer
