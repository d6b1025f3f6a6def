import { test } from 'node:test';
import * as assert from 'node:assert/strict';
import { isPresetCollection, rootElementName } from '../../src/collectionRoot';

test('the root element is found past what comes before it', () => {
  const cases: [string, string, string | undefined][] = [
    ['plain', '<PresetCollection version="2.0">', 'PresetCollection'],
    ['byte order mark and declaration', '\ufeff<?xml version="1.0"?>\n<PresetCollection/>', 'PresetCollection'],
    ['comments and instructions', '<!-- <Project> -->\n<?pi <x>?>\r\n\t<PresetCollection>', 'PresetCollection'],
    ['DOCTYPE with a subset holding ">"', '<!DOCTYPE p [<!ENTITY gt ">">]><PresetCollection>', 'PresetCollection'],
    ['DOCTYPE with a quoted "]"', '<!DOCTYPE p SYSTEM "a]b.dtd"><project>', 'project'],
    ['another document', '<?xml version="1.0"?><project xmlns="http://maven.apache.org/POM/4.0.0">', 'project'],
    ['a prefixed root', '<v:PresetCollection xmlns:v="urn:x">', 'v:PresetCollection'],
    ['cut inside a comment', '<!-- a long comment', undefined],
    ['text before any element', 'PresetCollection', undefined],
    ['empty', '', undefined],
  ];
  for (const [name, text, expected] of cases) {
    assert.equal(rootElementName(text), expected, name);
  }
});

test('only a root named PresetCollection is a collection', () => {
  assert.equal(isPresetCollection('<PresetCollection>'), true);
  assert.equal(isPresetCollection('<PresetCollectionX>'), false);
  assert.equal(isPresetCollection('<presetcollection>'), false);
  // A root past the part of the text that is read does not count.
  assert.equal(isPresetCollection(`<!--${' '.repeat(70000)}--><PresetCollection>`), false);
});
