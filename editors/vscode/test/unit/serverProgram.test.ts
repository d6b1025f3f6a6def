import { test } from 'node:test';
import * as assert from 'node:assert/strict';
import * as path from 'path';
import { chooseServer, inspectorBeside } from '../../src/serverProgram';

const extension = path.join(path.sep, 'ext');

test('the bundled server for each platform, or a problem', () => {
  const cases: [string, string, string | undefined][] = [
    ['win32', 'ia32', path.join(extension, 'server', 'win32', 'varnix-language-server.exe')],
    ['win32', 'x64', path.join(extension, 'server', 'win32', 'varnix-language-server.exe')],
    ['linux', 'x64', path.join(extension, 'server', 'linux-x64', 'bin', 'varnix-language-server')],
    ['linux', 'arm64', undefined],
    ['darwin', 'x64', undefined],
  ];
  for (const [platform, arch, expected] of cases) {
    const choice = chooseServer('', undefined, extension, platform, arch);
    assert.equal(choice.program, expected, `${platform}-${arch}`);
    if (!expected) assert.match(choice.problem ?? '', /varnix\.server\.path/, `${platform}-${arch}`);
  }
});

test('the setting names another server', () => {
  const absolute = path.join(path.sep, 'opt', 'varnix', 'bin', 'varnix-language-server');
  assert.equal(chooseServer(` ${absolute} `, undefined, extension, 'linux', 'arm64').program, absolute);
  const folder = path.join(path.sep, 'work');
  assert.equal(chooseServer('build/bin/server', folder, extension).program, path.join(folder, 'build', 'bin', 'server'));
  assert.match(chooseServer('build/bin/server', undefined, extension).problem ?? '', /no folder is open/);
});

test('the inspector lies beside the server', () => {
  assert.equal(inspectorBeside(path.join('a', 'varnix-language-server.exe')), path.join('a', 'varnix-inspect.exe'));
  assert.equal(inspectorBeside(path.join('b', 'varnix-language-server')), path.join('b', 'varnix-inspect'));
});
