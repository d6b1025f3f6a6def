// "Fix all": the server's fix-all of the collection, the fixes whose meaning is
// certain, made and checked as `varnix-inspect --fix` makes them. Answers how
// many changes of the text were made.
import * as vscode from 'vscode';
import { CodeAction, CodeActionRequest, LanguageClient } from 'vscode-languageclient/node';

export async function fixAll(client: LanguageClient, document: vscode.TextDocument): Promise<number> {
  const end = document.lineAt(document.lineCount - 1).range.end;
  const answer = await client.sendRequest(CodeActionRequest.type, {
    textDocument: { uri: client.code2ProtocolConverter.asUri(document.uri) },
    range: { start: { line: 0, character: 0 }, end: { line: end.line, character: end.character } },
    context: { diagnostics: [], only: ['source.fixAll'] },
  });
  let applied = 0;
  for (const action of answer ?? []) {
    if (!CodeAction.is(action) || !action.edit) continue;
    const edit = await client.protocol2CodeConverter.asWorkspaceEdit(action.edit);
    const changes = edit.entries().reduce((sum, [, edits]) => sum + edits.length, 0);
    if (await vscode.workspace.applyEdit(edit)) applied += changes;
  }
  return applied;
}
