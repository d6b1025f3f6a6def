// The documents the server is started for: preset collections, each named by
// itself, so that the extension registers nothing for any other XML file and
// never answers in place of an XML extension. A file that stops being a
// collection while open stays known: the server then stays idle for it.
import * as vscode from 'vscode';
import { promises as fs } from 'fs';
import type { TextDocumentFilter } from 'vscode-languageclient/node';
import { headLength, isPresetCollection } from './collectionRoot';

// How many XML files of the workspace are looked at when the extension starts.
const workspaceFileLimit = 2000;

export class KnownCollections {
  private readonly keys = new Set<string>();
  private readonly filters: TextDocumentFilter[] = [];

  get count(): number {
    return this.keys.size;
  }

  has(uri: vscode.Uri): boolean {
    return this.keys.has(uri.toString());
  }

  // Adds the document when it is a collection; true when it was not known.
  addIfCollection(document: vscode.TextDocument): boolean {
    if (document.languageId !== 'xml' || this.has(document.uri)) return false;
    const head = new vscode.Range(new vscode.Position(0, 0), document.positionAt(headLength));
    if (!isPresetCollection(document.getText(head))) return false;
    this.add(document.uri);
    return true;
  }

  // A selector of exactly the known documents: a pattern equal to a document's
  // path matches that document (and, written as a glob, nothing else of its
  // folder but a name with glob characters).
  selector(): TextDocumentFilter[] {
    return [...this.filters];
  }

  async addWorkspaceFiles(): Promise<void> {
    let files: vscode.Uri[];
    try {
      files = await vscode.workspace.findFiles('**/*.xml', '**/node_modules/**', workspaceFileLimit);
    } catch {
      return;
    }
    await Promise.all(
      files.filter((uri) => uri.scheme === 'file' && !this.has(uri)).map(async (uri) => {
        if (await fileIsCollection(uri.fsPath)) this.add(uri);
      }),
    );
  }

  private add(uri: vscode.Uri): void {
    this.keys.add(uri.toString());
    this.filters.push({ scheme: uri.scheme, language: 'xml', pattern: uri.fsPath });
  }
}

async function fileIsCollection(file: string): Promise<boolean> {
  let handle: fs.FileHandle | undefined;
  try {
    handle = await fs.open(file, 'r');
    const head = Buffer.alloc(headLength);
    const { bytesRead } = await handle.read(head, 0, headLength, 0);
    return isPresetCollection(decodeHead(head.subarray(0, bytesRead)));
  } catch {
    return false;
  } finally {
    await handle?.close();
  }
}

// The start of a file as text: UTF-16 by its byte order mark, else UTF-8 (an
// 8-bit encoding reads the same for the ASCII markup before the root element).
function decodeHead(bytes: Buffer): string {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return bytes.subarray(2).toString('utf16le');
  if (bytes[0] === 0xfe && bytes[1] === 0xff) {
    const swapped = Buffer.from(bytes.subarray(2, bytes.length - (bytes.length % 2)));
    swapped.swap16();
    return swapped.toString('utf16le');
  }
  return bytes.toString('utf8');
}
