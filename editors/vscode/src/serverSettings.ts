// The server's own settings, as VS Code holds them under "varnix". The server
// takes them at start (initializationOptions) and on every change
// (workspace/didChangeConfiguration), and checks every open collection again.
import * as vscode from 'vscode';

export const section = 'varnix';

export interface ServerSettings {
  debounceMs: number;
  maxDocumentMiB: number;
  idleHint: boolean;
  configuration: object | null;
}

export function readServerSettings(): ServerSettings {
  const settings = vscode.workspace.getConfiguration(section);
  return {
    debounceMs: settings.get<number>('debounceMs', 200),
    maxDocumentMiB: settings.get<number>('maxDocumentMiB', 64),
    idleHint: settings.get<boolean>('idleHint', false),
    configuration: settings.get<object | null>('configuration', null) ?? null,
  };
}

// Settings whose change needs another server process, not a message to it.
export function changesServerProgram(event: vscode.ConfigurationChangeEvent): boolean {
  return event.affectsConfiguration(`${section}.server.path`);
}
