import { describe, it, beforeEach, afterEach } from "node:test";
import assert from "node:assert/strict";

import { OUTCOME, createOutsideChangeWatcher } from "../../../web/src/persistence/outsideChanges.js";
import { forgetFileStamp, knownFileStamp, noteFileStamp } from "../../../web/src/persistence/fileStamp.js";
import { mayWriteToFile, releaseOtherFolderHold, writesHeldForOtherFolder } from "../../../web/src/persistence/folderIdentity.js";
import { deferred } from "../helpers/recordedFetch.js";

const HERE = "/home/ana/Vaelmoor";
const FOLDER = "folder_1767000000000_abcd1234";
const rev = (count, at = `2026-12-30T10:00:0${count}.000Z`) => ({ count, at });
const char = (id, name, count, extra = {}) => ({ id, name, level: 1, revision: rev(count), ...extra });
const saveOf = (characters, extra = {}) => ({ version: 2, characters, treasureVault: [], activeCharacterId: null, savedAt: "x", folderId: FOLDER, ...extra });

// The program as the page meets it: the file's stamp and bytes, or a failure per route.
function fakeProgram({ stamp = { size: 10, modified: 1000 }, file = saveOf([]), folder = HERE, fail = {}, headers = {} } = {}) {
  const program = { stamp, file, folder, fail, headers, calls: [] };
  program.fetch = async (url) => {
    const path = url.split("?")[0];
    program.calls.push(path);
    const failure = program.fail[path];
    if (failure === "network") throw new TypeError("Failed to fetch");
    if (typeof failure === "number") return reply(failure, { error: "Refused." });
    if (failure === "garbled") return reply(200, "<html>");
    if (path === "/__save_stamp") {
      const exists = program.stamp !== null;
      return reply(200, { ok: true, exists, size: program.stamp?.size ?? 0, modified: program.stamp?.modified ?? 0, folder: program.folder });
    }
    const text = typeof program.file === "string" ? program.file : JSON.stringify(program.file);
    return reply(200, text, { "X-Save-Size": String(program.stamp.size), "X-Save-Modified": String(program.stamp.modified), ...program.headers });
  };
  program.reads = () => program.calls.filter((path) => path === "/__app_save").length;
  return program;
}

function reply(status, body, headers = {}) {
  const text = typeof body === "string" ? body : JSON.stringify(body);
  return {
    status,
    ok: status >= 200 && status < 300,
    headers: { get: (name) => headers[name] ?? null },
    json: async () => JSON.parse(text),
    text: async () => text,
  };
}

// A page holding `characters` with `unsent`; what the watcher commits and tells is recorded.
function watcherOn(program, { characters = [], unsent = {}, path = HERE } = {}) {
  const page = { characters, unsent: { characters: unsent, vault: {} }, merges: [], told: [] };
  let n = 0;
  page.watcher = createOutsideChangeWatcher({
    fetch: program.fetch,
    local: () => ({ characters: page.characters, vault: [], unsent: page.unsent }),
    takeMerged: (result) => {
      page.merges.push(result);
      page.characters = result.characters;
      page.unsent = result.unsent;
    },
    tell: (text) => page.told.push(text),
    folderId: () => FOLDER,
    folderPath: () => path,
    now: () => "2026-12-30T12:00:00.000Z",
    makeId: (kind) => `${kind}_copy_${(n += 1)}`,
  });
  return page;
}
const summary = (list) => list.map((record) => `${record.id}:${record.name}:${record.revision?.count}`);

describe("the watcher of changes made to the save file outside this page", () => {
  beforeEach(() => {
    forgetFileStamp();
    releaseOtherFolderHold();
    noteFileStamp({ size: 10, modified: 1000 });
  });
  afterEach(() => {
    forgetFileStamp();
    releaseOtherFolderHold();
  });

  it("asks only for the stamp while the file is the one the page last read or wrote", async () => {
    const program = fakeProgram();
    const page = watcherOn(program, { characters: [char("a", "Aria", 1)] });
    assert.equal(await page.watcher.check(), OUTCOME.unchanged);
    assert.equal(await page.watcher.check(), OUTCOME.unchanged);
    assert.deepEqual(program.calls, ["/__save_stamp", "/__save_stamp"]);
    assert.deepEqual(page.merges, []);
  });

  it("merges a file another computer wrote with the changes not yet sent from here, and reads it once", async () => {
    const aria1 = char("a", "Aria", 1);
    const aria2 = char("a", "Aria", 2, { level: 2 }); // changed here, not yet in the file
    const bram2 = char("b", "Bram", 2, { level: 5 }); // changed on the other computer
    const program = fakeProgram({ stamp: { size: 99, modified: 2000 }, file: saveOf([aria1, bram2]) });
    const page = watcherOn(program, { characters: [aria2, char("b", "Bram", 1)], unsent: { a: rev(1) } });

    assert.equal(await page.watcher.check(), OUTCOME.merged);
    assert.deepEqual(summary(page.characters), ["a:Aria:2", "b:Bram:2"]);
    assert.equal(page.merges[0].localAhead, true, "the page owes the file its own change");
    assert.equal(page.merges[0].tookFromFile, true);
    assert.deepEqual(page.told, [], "nothing was kept twice");
    assert.deepEqual(knownFileStamp(), { size: 99, modified: 2000 });

    assert.equal(await page.watcher.check(), OUTCOME.unchanged);
    assert.equal(program.reads(), 1);
  });

  it("keeps both versions of a record changed on both sides and tells the player", async () => {
    const theirs = { ...char("a", "Aria", 2, { level: 3 }), revision: rev(2, "2026-12-30T11:11:11.000Z") };
    const program = fakeProgram({ stamp: { size: 50, modified: 3000 }, file: saveOf([theirs]) });
    const page = watcherOn(program, { characters: [char("a", "Aria", 2, { level: 2 })], unsent: { a: rev(1) } });

    await page.watcher.check();
    assert.deepEqual(summary(page.characters), ["a:Aria:2", "character_copy_1:Aria (other computer):1"]);
    assert.equal(page.told.length, 1);
    assert.match(page.told[0], /Both versions were kept: the other computer's as "Aria \(other computer\)"/);
  });

  it("tells the player when a record deleted here came back because it changed elsewhere", async () => {
    const program = fakeProgram({ stamp: { size: 50, modified: 3000 }, file: saveOf([char("a", "Aria", 1), char("b", "Bram", 2)]) });
    const page = watcherOn(program, { characters: [char("a", "Aria", 1)], unsent: { b: rev(1) } });
    await page.watcher.check();
    assert.deepEqual(summary(page.characters), ["a:Aria:1", "b:Bram:2"]);
    assert.deepEqual(page.told, ['"Bram" was deleted here, but another computer changed it since, so it was kept.']);
  });

  it("never merges another folder's file, tells it once, holds the writes, and lets them go when its own file is back", async () => {
    const program = fakeProgram({ stamp: { size: 70, modified: 4000 }, file: saveOf([char("z", "Zed", 1)], { folderId: "folder_other_campaign" }) });
    const page = watcherOn(program, { characters: [char("a", "Aria", 1)] });

    assert.equal(await page.watcher.check(), OUTCOME.otherFolder);
    assert.equal(await page.watcher.check(), OUTCOME.otherFolder);
    assert.deepEqual(page.merges, []);
    assert.equal(page.told.length, 1);
    assert.match(page.told[0], /replaced by the save of another folder.*no longer written to it/);
    assert.equal(program.reads(), 1, "the same foreign file is not read again");
    assert.equal(await mayWriteToFile(), false);
    assert.deepEqual(knownFileStamp(), { size: 10, modified: 1000 }, "the foreign file's stamp is not this folder's");

    program.stamp = { size: 71, modified: 5000 };
    program.file = saveOf([char("a", "Aria", 1)]);
    assert.equal(await page.watcher.check(), OUTCOME.merged);
    assert.equal(writesHeldForOtherFolder(), false);
    assert.equal(page.told.length, 1);
  });

  it("treats the program running from another folder as another folder, with or without a save file there", async () => {
    for (const stamp of [null, { size: 10, modified: 1000 }]) {
      releaseOtherFolderHold();
      const program = fakeProgram({ stamp, folder: "/media/stick/Vaelmoor", file: saveOf([], { folderId: undefined }) });
      const page = watcherOn(program, { characters: [char("a", "Aria", 1)] });
      assert.equal(await page.watcher.check(), OUTCOME.otherFolder, `stamp ${JSON.stringify(stamp)}`);
      assert.match(page.told[0], /now runs from another folder \(\/media\/stick\/Vaelmoor\)/);
      assert.deepEqual(page.merges, []);
      assert.equal(writesHeldForOtherFolder(), true);
    }
  });

  it("a folder that started without a save file learns its place from the first answer, and then knows another one", async () => {
    const saved = globalThis.window;
    globalThis.window = {};
    try {
      const program = fakeProgram({ stamp: null });
      const page = watcherOn(program, { path: null });
      assert.equal(await page.watcher.check(), OUTCOME.missing);
      assert.equal(globalThis.window.__VAELMOOR_SAVE_FOLDER__, undefined, "the page's own record of its folder, which its identity may follow, is left alone");
      program.folder = "/media/stick/Vaelmoor";
      assert.equal(await page.watcher.check(), OUTCOME.otherFolder);
    } finally {
      globalThis.window = saved;
    }
  });

  it("a failed check changes nothing", async () => {
    const failures = [
      { "/__save_stamp": "network" },
      { "/__save_stamp": 500 },
      { "/__save_stamp": "garbled" },
      { "/__app_save": "network" },
      { "/__app_save": 404 },
    ];
    for (const fail of failures) {
      forgetFileStamp();
      noteFileStamp({ size: 10, modified: 1000 });
      const program = fakeProgram({ stamp: { size: 20, modified: 2000 }, file: saveOf([char("b", "Bram", 1)]), fail });
      const page = watcherOn(program, { characters: [char("a", "Aria", 1)] });
      assert.equal(await page.watcher.check(), OUTCOME.failed, JSON.stringify(fail));
      assert.deepEqual(page.merges, []);
      assert.deepEqual(page.told, []);
      assert.deepEqual(knownFileStamp(), { size: 10, modified: 1000 });
      assert.equal(writesHeldForOtherFolder(), false);
    }
  });

  it("takes nothing from a damaged file, says so once, and reads it again only when it changes", async () => {
    for (const damaged of [{ file: '{"characters": [ {"id": "a"', headers: {} }, { file: saveOf([]), headers: { "X-Save-Damaged": "kept", "X-Save-Kept-As": "damaged-1.json" } }]) {
      forgetFileStamp();
      noteFileStamp({ size: 10, modified: 1000 });
      const program = fakeProgram({ stamp: { size: 30, modified: 3000 }, ...damaged });
      const page = watcherOn(program, { characters: [char("a", "Aria", 1)] });
      assert.equal(await page.watcher.check(), OUTCOME.damaged);
      assert.equal(await page.watcher.check(), OUTCOME.damaged);
      assert.equal(program.reads(), 1);
      assert.deepEqual(page.merges, []);
      assert.equal(page.told.length, 1);
      assert.match(page.told[0], /cannot be read, so nothing was taken from it/);
      if (damaged.headers["X-Save-Kept-As"]) assert.match(page.told[0], /saves\/backups\/damaged-1\.json/);
    }
  });

  it("runs at most one check at a time", async () => {
    const program = fakeProgram({ stamp: { size: 40, modified: 4000 }, file: saveOf([char("a", "Aria", 1)]) });
    const gate = deferred();
    const plain = program.fetch;
    program.fetch = async (url) => {
      await gate.promise;
      return plain(url);
    };
    const page = watcherOn(program, { characters: [] });
    const first = page.watcher.check();
    const second = page.watcher.check();
    assert.equal(first, second);
    gate.resolve();
    assert.equal(await first, OUTCOME.merged);
    assert.equal(program.calls.filter((path) => path === "/__save_stamp").length, 1);
    assert.equal(page.merges.length, 1);
  });
});
