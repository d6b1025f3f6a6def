// The protocol's life cycle (initialize, shutdown, exit) and the dispatch of
// every message to what handles it. Single-threaded: messages are handled one at
// a time, in order, and checks run between them when they are due.
#pragma once

#include <functional>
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
    using NotificationHandler = void (LanguageServer::*)(Json& params, Clock::time_point now);

    void handleRequest(IncomingMessage& message);
    void handleNotification(IncomingMessage& message, Clock::time_point now);
    static RequestHandler requestHandler(const std::string& method);
    static NotificationHandler notificationHandler(const std::string& method);

    Json initialize(Json& params);
    Json shutdown(Json& params);
    Json hover(Json& params);
    Json codeAction(Json& params);
    Json documentSymbol(Json& params);
    Json completion(Json& params);

    void initialized(Json& params, Clock::time_point now);
    void exit(Json& params, Clock::time_point now);
    void didOpen(Json& params, Clock::time_point now);
    void didChange(Json& params, Clock::time_point now);
    void didSave(Json& params, Clock::time_point now);
    void didClose(Json& params, Clock::time_point now);
    void didChangeConfiguration(Json& params, Clock::time_point now);
    void applySettings(const Json& settings);

    // The check of the document's current text, made now if the kept one is older.
    std::shared_ptr<const CheckedDocument> checkedNow(const std::string& uri);
    // The check with the values the host gets, made on the first hover of a check
    // and kept while that check is the latest.
    std::shared_ptr<const CheckedDocument> withHostValues(const std::shared_ptr<const CheckedDocument>& checked);
    void publish(const CheckedDocument& document);
    void publishEmpty(const std::string& uri);
    void log(int type, const std::string& text);

    ServerOptions options;
    const DocumentAnalyzer& analyzer;
    DocumentStore documents;
    std::shared_ptr<const CheckedDocument> hoveredCheck;  // the check the kept values belong to
    std::shared_ptr<const CheckedDocument> hoveredWithValues;
    MessageSink& sink;
    PositionEncoding encoding = PositionEncoding::utf16;
    bool snippetCompletion = false;  // the client takes completions with tab stops
    bool initializeReceived = false;
    bool shutdownReceived = false;
    bool exited = false;
};

}  // namespace Varnix::LanguageServer
