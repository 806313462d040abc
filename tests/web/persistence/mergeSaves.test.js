import { describe, it } from "node:test";
import assert from "node:assert/strict";

import { baseOfRecord, conflictNotice, mergeSaves, sameVersion } from "../../../web/src/persistence/mergeSaves.js";

const rev = (count, at = `2026-12-30T10:00:0${count}.000Z`) => ({ count, at });
const char = (id, name, count, extra = {}) => ({ id, name, level: 1, ...(count ? { revision: rev(count) } : {}), ...extra });
const NOW = "2026-12-30T12:00:00.000Z";

function merge({ local = [], file = [], unsent = {}, localVault = [], fileVault = [], unsentVault = {} }) {
  let n = 0;
  return mergeSaves({
    local: { characters: local, vault: localVault },
    file: { characters: file, vault: fileVault },
    unsent: { characters: unsent, vault: unsentVault },
    now: NOW,
    makeId: (kind) => `${kind}_copy_${(n += 1)}`,
  });
}
const summary = (list) => list.map((record) => `${record.id}:${record.name ?? record.customName}:${record.revision?.count ?? "-"}`);

describe("merging this browser's copy with the save file", () => {
  const aria1 = char("a", "Aria", 1);
  const aria2 = char("a", "Aria", 2, { level: 2 });
  const aria2elsewhere = char("a", "Aria", 2, { level: 3 }); // same count, other time and content
  aria2elsewhere.revision = rev(2, "2026-12-30T11:11:11.000Z");
  const bram1 = char("b", "Bram", 1);
  const bram2 = char("b", "Bram", 2, { level: 2 });
  const cora1 = char("c", "Cora", 1);

  const cases = [
    { name: "the same on both sides: nothing moves", local: [aria1, bram1], file: [aria1, bram1], want: ["a:Aria:1", "b:Bram:1"], took: false, ahead: false },
    { name: "changed elsewhere, untouched here: the file's wins", local: [aria1, bram1], file: [aria1, bram2], want: ["a:Aria:1", "b:Bram:2"], took: true, ahead: false },
    { name: "changed here, the file still holds what it had: ours wins", local: [aria2, bram1], file: [aria1, bram1], unsent: { a: rev(1) }, want: ["a:Aria:2", "b:Bram:1"], took: false, ahead: true, unsentAfter: { a: rev(1) } },
    { name: "one character changed on each side: both changes kept", local: [aria2, bram1], file: [aria1, bram2], unsent: { a: rev(1) }, want: ["a:Aria:2", "b:Bram:2"], took: true, ahead: true },
    { name: "changed on both sides: both versions kept, the file's as a copy", local: [aria2, bram1], file: [aria2elsewhere, bram1], unsent: { a: rev(1) },
      want: ["a:Aria:2", "character_copy_1:Aria (other computer):1", "b:Bram:1"], took: true, ahead: true, conflicts: 1,
      unsentAfter: { a: aria2elsewhere.revision, character_copy_1: null } },
    { name: "untouched here, gone from the file: removed elsewhere", local: [aria1, bram1], file: [aria1], want: ["a:Aria:1"], took: true, ahead: false },
    { name: "added here: kept", local: [aria1, cora1], file: [aria1], unsent: { c: null }, want: ["a:Aria:1", "c:Cora:1"], took: false, ahead: true, unsentAfter: { c: null } },
    { name: "added elsewhere: taken, in the file's place", local: [aria1, bram1], file: [aria1, cora1, bram1], want: ["a:Aria:1", "c:Cora:1", "b:Bram:1"], took: true, ahead: false },
    { name: "removed here, unchanged there: stays removed", local: [aria1], file: [aria1, bram1], unsent: { b: rev(1) }, want: ["a:Aria:1"], took: false, ahead: true, unsentAfter: { b: rev(1) } },
    { name: "removed here, changed there since: it comes back", local: [aria1], file: [aria1, bram2], unsent: { b: rev(1) }, want: ["a:Aria:1", "b:Bram:2"], took: true, ahead: false, restored: ["b"] },
    { name: "older records without revisions, kept unsent: differing content keeps both", local: [char("a", "Aria", 0, { level: 4 })], file: [char("a", "Aria", 0)], unsent: { a: null },
      want: ["a:Aria:-", "character_copy_1:Aria (other computer):1"], took: true, ahead: true, conflicts: 1 },
    { name: "older records without revisions, same content: one", local: [char("a", "Aria", 0)], file: [char("a", "Aria", 0)], unsent: { a: null }, want: ["a:Aria:-"], took: false, ahead: false, unsentAfter: {} },
    { name: "a record written before revisions, changed here only: ours wins", local: [char("a", "Aria", 1, { level: 4 })], file: [char("a", "Aria", 0)],
      unsent: { a: baseOfRecord(char("a", "Aria", 0)) }, want: ["a:Aria:1"], took: false, ahead: true },
    { name: "a record written before revisions, changed here and by an older program there: both kept", local: [char("a", "Aria", 1, { level: 4 })],
      file: [char("a", "Aria", 0, { level: 5 })], unsent: { a: baseOfRecord(char("a", "Aria", 0)) },
      want: ["a:Aria:1", "character_copy_1:Aria (other computer):1"], took: true, ahead: true, conflicts: 1 },
    { name: "a fresh browser: the file as it is", local: [], file: [aria1, bram1], want: ["a:Aria:1", "b:Bram:1"], took: true, ahead: false },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const result = merge(c);
      assert.deepEqual(summary(result.characters), c.want);
      assert.equal(result.tookFromFile, c.took, "tookFromFile");
      assert.equal(result.localAhead, c.ahead, "localAhead");
      assert.equal(result.conflicts.length, c.conflicts ?? 0);
      if (c.unsentAfter) assert.deepEqual(result.unsent.characters, c.unsentAfter);
      if (c.restored) assert.deepEqual(result.restored.map((entry) => entry.id), c.restored);
      // Records kept from one side are that side's very objects.
      for (const record of result.characters) {
        if (record.id.includes("copy")) continue;
        assert.ok(c.local.includes(record) || c.file.includes(record));
      }
    });
  }

  it("merging again after a conflict, before the write reached the file, makes no second copy", () => {
    const first = merge({ local: [aria2], file: [aria2elsewhere], unsent: { a: rev(1) } });
    const again = mergeSaves({
      local: { characters: first.characters, vault: [] },
      file: { characters: [aria2elsewhere], vault: [] },
      unsent: first.unsent,
      now: NOW,
      makeId: () => "never",
    });
    assert.deepEqual(summary(again.characters), ["a:Aria:2", "character_copy_1:Aria (other computer):1"]);
    assert.equal(again.conflicts.length, 0);
    assert.equal(again.localAhead, true);
  });

  it("keeps no copy of a version another window of this same browser wrote: ours is that one or later", () => {
    const mark = "browser_here_0001";
    const written = { ...char("a", "Aria", 2, { level: 3 }), revision: { ...rev(2), by: mark } };
    const mine = { ...char("a", "Aria", 3, { level: 4 }), revision: { ...rev(3), by: mark } };
    const here = mergeSaves({ local: { characters: [mine] }, file: { characters: [written] }, unsent: { characters: { a: rev(1) } }, now: NOW, makeId: () => "copy", browser: mark });
    assert.deepEqual(summary(here.characters), ["a:Aria:3"]);
    assert.equal(here.conflicts.length, 0);
    const elsewhere = mergeSaves({ local: { characters: [mine] }, file: { characters: [written] }, unsent: { characters: { a: rev(1) } }, now: NOW, makeId: () => "copy", browser: "browser_other_0002" });
    assert.equal(elsewhere.conflicts.length, 1, "another browser's write is still kept beside ours");
  });

  it("keeps a vault entry changed on both sides under its title with the copy's mark", () => {
    const before = { id: "v1", name: "Moonlit gem", customName: "Ana's gem", revision: rev(1) };
    const mine = { ...before, customName: "Ana's lucky gem", revision: rev(2) };
    const theirs = { ...before, customName: "Bram's gem", revision: rev(2, "2026-12-30T11:00:00.000Z") };
    const result = merge({ localVault: [mine], fileVault: [theirs], unsentVault: { v1: rev(1) } });
    assert.deepEqual(result.vault.map((entry) => [entry.id, entry.customName]), [["v1", "Ana's lucky gem"], ["vault_copy_1", "Bram's gem (other computer)"]]);
    assert.match(conflictNotice(result.conflicts), /Both versions were kept: the other computer's as "Bram's gem \(other computer\)"\./);
  });

  it("tells two versions apart by revision first and by content only where one is missing", () => {
    assert.equal(sameVersion(char("a", "A", 1), char("a", "A", 1, { level: 9 })), true);
    assert.equal(sameVersion(char("a", "A", 1), char("a", "A", 2)), false);
    assert.equal(sameVersion(char("a", "A", 0), char("a", "A", 3)), true);
    assert.equal(sameVersion(char("a", "A", 0), char("a", "A", 0, { level: 2 })), false);
  });
});
