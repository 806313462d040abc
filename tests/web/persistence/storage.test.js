import { describe, it, beforeEach } from "node:test";
import assert from "node:assert/strict";

import {
  createDefaultCharacter,
  exportCharactersJson,
  getActiveCharacterId,
  loadCharacters,
  loadTreasureVault,
  normalizeCharacterEquipment,
  flushPendingSaves,
  saveCharacters,
  saveTreasureVault,
  setActiveCharacterId,
  whenSaveFileSettled,
  writeCopyNow,
} from "../../../web/src/persistence/storage.js";
import { importCharacters, importCharactersJson } from "../../../web/src/persistence/characterImport.js";
import { CHARACTERS_KEY, VAULT_KEY, bootFromSaveFile, installPage, plainCharacter } from "../helpers/page.js";
import { TEST_FOLDER, seedCopy, withoutRevisions } from "../helpers/localLayout.js";
import { deferred } from "../helpers/recordedFetch.js";
import { getSaveStatus, onSaveStatusChange, saveStatusMessage } from "../../../web/src/persistence/saveStatus.js";
import { dismissLoadNotice, getLoadNotices } from "../../../web/src/persistence/loadNotices.js";

const clearLoadNotices = () => getLoadNotices().forEach(dismissLoadNotice);

const aria = plainCharacter("char_1_aria", "Aria");
const bram = plainCharacter("char_2_bram", "Bram");
const gem = { id: "t1", name: "Moonlit gem", itemType: "Valuable" };
const SAVE_MEMBERS = ["version", "characters", "treasureVault", "activeCharacterId", "savedAt", "folderId"];

const names = (list) => list.map((character) => character.name);

// Waits, a timer turn at a time, until `condition` holds (at most about 2 s).
async function until(condition) {
  for (let turn = 0; turn < 200 && !condition(); turn += 1) await new Promise((resolve) => setTimeout(resolve, 10));
  assert.ok(condition(), "the awaited condition never held");
}

function captureConsole(t) {
  const warn = t.mock.method(console, "warn", () => {});
  const error = t.mock.method(console, "error", () => {});
  return {
    warnings: () => warn.mock.calls.map((call) => call.arguments[0]),
    errors: () => error.mock.calls.map((call) => call.arguments[0]),
  };
}

describe("start-up: the folder's copy and its save file, merged by id", () => {
  const at = (count) => ({ count, at: `2026-12-30T0${count}:00:00.000Z` });
  const aria1 = { ...aria, revision: at(1) };
  const aria2 = { ...aria, focus: 1, revision: at(2) };
  const aria3 = { ...aria, focus: 2, revision: at(3) };
  const cases = [
    {
      name: "a file with characters wins over a copy that holds nothing unsent",
      file: { version: 2, characters: [aria], treasureVault: [gem], activeCharacterId: aria.id },
      stored: seedCopy({ characters: [bram], activeId: bram.id }),
      roster: ["Aria"], active: aria.id, vault: [gem],
    },
    {
      name: "a file with zero characters keeps the copy's",
      file: { version: 2, characters: [], treasureVault: [gem], activeCharacterId: null },
      stored: seedCopy({ characters: [bram], activeId: bram.id }),
      roster: ["Bram"], active: bram.id, vault: [gem],
    },
    {
      name: "a bare-array file gives the characters only; the copy's vault stays",
      file: [aria],
      stored: seedCopy({ characters: [bram], activeId: bram.id, vault: [gem] }),
      roster: ["Aria"], active: bram.id, vault: [gem],
    },
    {
      name: "without a file the copy loads",
      file: null,
      stored: seedCopy({ characters: [bram], vault: [gem] }),
      roster: ["Bram"], active: null, vault: [gem],
    },
    {
      name: "with neither file nor copy the default character is created",
      file: null, stored: {}, roster: ["Valerius the Bold"], active: null, vault: [],
    },
    {
      name: "a change here the file never took wins over the file's older record; the file's other characters come in",
      file: { version: 2, characters: [aria1, bram], treasureVault: [], activeCharacterId: aria.id },
      stored: seedCopy({ characters: [aria2], activeId: aria.id, unsent: { characters: { [aria.id]: at(1) }, vault: {} } }),
      roster: ["Aria", "Bram"], active: aria.id, vault: [], focus: 1,
    },
    {
      name: "a record the file changed since this copy's last write comes from the file",
      file: { version: 2, characters: [aria3], treasureVault: [], activeCharacterId: aria.id },
      stored: seedCopy({ characters: [aria2], activeId: aria.id }),
      roster: ["Aria"], active: aria.id, vault: [], focus: 2,
    },
    {
      name: "a record changed here and in the file since its last common revision is kept twice, and the player told",
      file: { version: 2, characters: [aria3], treasureVault: [], activeCharacterId: aria.id },
      stored: seedCopy({ characters: [aria2], activeId: aria.id, unsent: { characters: { [aria.id]: at(1) }, vault: {} } }),
      roster: ["Aria", "Aria (other computer)"], active: aria.id, vault: [], focus: 1, told: /Both versions were kept/,
    },
    {
      name: "a file of another folder is taken as it is; this folder's copy stays untouched",
      file: { version: 2, characters: [bram], treasureVault: [], activeCharacterId: bram.id, folderId: "folder_other_0002" },
      stored: seedCopy({ characters: [aria2], activeId: aria.id, unsent: { characters: { [aria.id]: null }, vault: {} } }),
      roster: ["Bram"], active: bram.id, vault: [], untouched: true,
    },
  ];

  for (const testCase of cases) {
    it(testCase.name, async () => {
      clearLoadNotices();
      const page = installPage({ stored: testCase.stored });
      bootFromSaveFile(page, testCase.file);
      const before = page.storage.snapshot();

      const roster = loadCharacters();
      const vault = loadTreasureVault();
      await whenSaveFileSettled();

      assert.deepEqual(names(roster), testCase.roster);
      if (testCase.focus !== undefined) assert.equal(roster[0].focus, testCase.focus);
      assert.equal(getActiveCharacterId(), testCase.active);
      assert.deepEqual(withoutRevisions(vault), testCase.vault);
      assert.deepEqual(page.storage.snapshot(), before, "loading writes nothing");
      if (testCase.told) assert.ok(getLoadNotices().some((text) => testCase.told.test(text)), getLoadNotices().join(" | "));
      assert.deepEqual(page.appSaves(), [], "nor sends anything; the page's first commit does");

      saveCharacters(roster);
      await whenSaveFileSettled();
      const [body] = page.appSaves();
      assert.deepEqual(Object.keys(body), SAVE_MEMBERS);
      assert.deepEqual(names(body.characters), testCase.roster);
      if (testCase.untouched) {
        assert.deepEqual(page.copy().characters, [aria2], "the other folder's copy keeps its change");
        assert.equal(body.folderId, "folder_other_0002");
      } else {
        assert.deepEqual(names(page.copy().characters), testCase.roster);
        assert.equal(body.folderId, TEST_FOLDER);
      }
    });
  }

  it("keeps unreadable stored characters under a backup key and in the saves folder, telling the player once", async () => {
    const corrupt = '[{"id":"char_9","name":"Mira","attributes":{"STR":3}';
    const page = installPage({
      stored: { [CHARACTERS_KEY]: corrupt },
      responder: () => ({ body: { ok: true, fileName: "Unreadable characters 1.json", path: "/x" } }),
    });

    const first = loadCharacters();
    const second = loadCharacters();
    await whenSaveFileSettled();

    assert.deepEqual(names(first), ["Valerius the Bold"]);
    assert.deepEqual(names(second), ["Valerius the Bold"]);
    assert.equal(page.storage.getItem(CHARACTERS_KEY), corrupt, "loading never overwrites the unreadable text");
    const backups = Object.entries(page.storage.snapshot()).filter(([key]) =>
      key.startsWith("vaelmoor_characters_v1_unreadable_"),
    );
    assert.equal(backups.length, 1);
    assert.equal(backups[0][1], corrupt);

    const exports = page.fetch.to("/__export");
    assert.equal(exports.length, 1);
    assert.equal(exports[0].body.kind, "character");
    assert.equal(JSON.parse(exports[0].body.content).unreadableCharacters, corrupt);
    assert.equal(page.appSaves().length, 0);

    assert.equal(page.alerts.length, 1);
    assert.match(page.alerts[0], /saves\/Unreadable characters 1\.json/);
    assert.match(page.alerts[0], new RegExp(backups[0][0]));
  });

  it("still keeps and reports the unreadable text when the saves folder cannot be written", async (t) => {
    const log = captureConsole(t);
    const corrupt = "{not json";
    const page = installPage({
      stored: { [CHARACTERS_KEY]: corrupt },
      responder: () => {
        throw new TypeError("Failed to fetch");
      },
    });

    loadCharacters();
    await whenSaveFileSettled();

    assert.equal(page.alerts.length, 1);
    assert.match(page.alerts[0], /vaelmoor_characters_v1_unreadable_\d+/);
    assert.doesNotMatch(page.alerts[0], /saves\//);
    assert.ok(log.warnings().some((text) => /saves folder/.test(text)));
  });

  it("keeps a stored object of the wrong shape before the default character replaces it", async () => {
    const wrongShape = JSON.stringify({ characters: [bram] });
    const page = installPage({ stored: { [CHARACTERS_KEY]: wrongShape } });

    assert.deepEqual(names(loadCharacters()), ["Valerius the Bold"]);
    await whenSaveFileSettled();

    const kept = Object.entries(page.storage.snapshot()).find(([key]) => key.includes("_unreadable_"));
    assert.equal(kept?.[1], wrongShape);
    assert.equal(page.storage.getItem(CHARACTERS_KEY), wrongShape, "the earlier key is not overwritten either");
  });

  it("returns the default character without saving when storage refuses to be read", async () => {
    const page = installPage();
    page.storage.failReads = true;

    assert.deepEqual(names(loadCharacters()), ["Valerius the Bold"]);
    await whenSaveFileSettled();
    assert.equal(page.fetch.calls.length, 0);
  });
});

describe("the vault", () => {
  it("takes the file's vault even when it is empty, and falls back to an empty list on a bad earlier vault", () => {
    const page = installPage({ stored: seedCopy({ characters: [aria], vault: [gem] }) });
    page.window.__VAELMOOR_APP_SAVE__ = { characters: [], treasureVault: [], folderId: TEST_FOLDER };
    assert.deepEqual(loadTreasureVault(), []);

    for (const text of ["{broken", JSON.stringify({ treasureVault: [gem] }), null]) {
      const other = installPage({ stored: text === null ? {} : { [VAULT_KEY]: text } });
      assert.deepEqual(loadTreasureVault(), [], `stored ${text}`);
      assert.equal(other.fetch.calls.length, 0);
    }
  });

  it("stores a non-list as an empty vault and updates the mirror", async () => {
    const page = installPage();
    page.window.__VAELMOOR_APP_SAVE__ = { characters: [aria], treasureVault: [gem], folderId: TEST_FOLDER };

    saveTreasureVault("not a list");
    await whenSaveFileSettled();

    assert.deepEqual(page.copy().vault, []);
    assert.deepEqual(page.window.__VAELMOOR_APP_SAVE__.treasureVault, []);
    assert.deepEqual(loadTreasureVault(), []);
    assert.deepEqual(page.appSaves()[0].treasureVault, []);
  });
});

describe("saving and the file mirror", () => {
  beforeEach(() => whenSaveFileSettled());

  it("later loads in the same page see what was saved, not what the file held at boot", () => {
    const page = installPage();
    bootFromSaveFile(page, { version: 2, characters: [aria], treasureVault: [], activeCharacterId: aria.id });

    saveCharacters([aria, bram]);
    setActiveCharacterId(bram.id);

    assert.deepEqual(names(loadCharacters()), ["Aria", "Bram"]);
    assert.equal(getActiveCharacterId(), bram.id);
  });

  it("sends every write as the full save, in call order, even when an earlier POST is slow", async () => {
    const slow = deferred();
    const page = installPage({
      responder: (call) => (page.fetch.calls.length === 1 ? slow.promise : { body: { ok: true } }),
    });
    const list = [aria];

    saveCharacters(list);
    list.push(bram); // the first write already holds its snapshot
    saveCharacters([aria, bram]);
    setActiveCharacterId(bram.id);
    saveTreasureVault([gem]);
    await new Promise((resolve) => setTimeout(resolve, 20));
    assert.equal(page.fetch.calls.length, 1, "no POST starts before the previous one settled");

    slow.resolve({ body: { ok: true } });
    await whenSaveFileSettled();

    const writes = page.appSaves();
    assert.deepEqual(
      writes.map((body) => names(body.characters)),
      [["Aria"], ["Aria", "Bram"], ["Aria", "Bram"], ["Aria", "Bram"]],
    );
    assert.deepEqual(writes.map((body) => body.activeCharacterId), [null, null, bram.id, bram.id]);
    assert.deepEqual(writes.map((body) => body.treasureVault), [[], [], [], [gem]]);
    for (const call of page.fetch.to("/__app_save")) {
      assert.equal(call.method, "POST");
      assert.equal(call.headers["Content-Type"], "application/json");
    }
  });

  it("after an outage the kept changes go to the file at the first heartbeat the program answers, and the banner clears", async (t) => {
    captureConsole(t);
    let hostUp = false;
    const page = installPage({
      responder: () => {
        if (!hostUp) throw new TypeError("Failed to fetch");
        return { body: { ok: true } };
      },
    });
    const answered = () => page.window.dispatchEvent(new Event("vaelmoor-host-answered"));
    saveCharacters([aria]);
    saveCharacters([aria, bram]);
    await whenSaveFileSettled();
    assert.match(saveStatusMessage(getSaveStatus()), /not running or cannot be reached/);
    assert.equal(page.appSaves().length, 2);

    hostUp = true;
    answered();
    await whenSaveFileSettled();
    assert.deepEqual(page.appSaves().map((body) => names(body.characters)), [["Aria"], ["Aria", "Bram"], ["Aria", "Bram"]]);
    assert.equal(saveStatusMessage(getSaveStatus()), null);
    assert.equal(page.storage.getItem("vaelmoor_save_file_pending"), null, "nothing is left waiting for the file");

    answered();
    await whenSaveFileSettled();
    assert.equal(page.appSaves().length, 3, "once the file holds everything, a heartbeat sends nothing");
  });

  it("goes on after a failed POST and logs the failure as a warning", async (t) => {
    const log = captureConsole(t);
    const page = installPage({
      responder: () => {
        if (page.fetch.calls.length === 1) throw new TypeError("Failed to fetch");
        return { status: 500, body: { error: "Cannot write save file: disk full" } };
      },
    });

    saveCharacters([aria]);
    saveCharacters([bram]);
    saveCharacters([aria, bram]);
    await whenSaveFileSettled();

    assert.equal(page.appSaves().length, 3);
    assert.deepEqual(log.warnings(), ["Could not update Vaelmoor App Save.json"]);
  });

  it("serialises each changed record once; the body is the text JSON.stringify gives for the save", async (t) => {
    const page = installPage({ stored: seedCopy({ characters: [aria], activeId: aria.id }) });
    const vault = [gem, { id: "t2", name: "Lone \ud800 surrogate" }, { id: "t3", name: "Cœur d’ambre ✦ 🜚" }];
    saveTreasureVault(vault);
    await whenSaveFileSettled();
    const newcomer = { ...bram };
    const roster = [aria, newcomer];
    const stringify = t.mock.method(JSON, "stringify");

    saveCharacters(roster);
    await whenSaveFileSettled();

    const of = (record) => stringify.mock.calls.filter((call) => call.arguments[0] === record).length;
    assert.equal(of(newcomer), 1, "the new character once, for its key and the body");
    assert.equal(of(roster), 0, "the roster is never serialised whole");
    assert.deepEqual(vault.map(of), [0, 0, 0], "the unchanged vault is taken from its texts");
    stringify.mock.restore();
    const [call] = page.fetch.to("/__app_save").slice(-1);
    const expected = JSON.stringify({
      version: 2, characters: roster, treasureVault: vault, activeCharacterId: aria.id, savedAt: call.body.savedAt, folderId: TEST_FOLDER,
    });
    assert.equal(call.text, expected);
    assert.equal(call.blobType, "application/json", "sent as a Blob: a string body is copied again for every POST");
    assert.deepEqual(page.copy().characters, roster);
  });

  it("a save file that cannot be written is reported with the host's reason; a change stays unsent until a body holding it is in", async (t) => {
    const reasons = ["Cannot write save file: read-only folder", null, "network", null];
    const slowLast = deferred();
    const page = installPage({
      responder: () => {
        const number = page.fetch.calls.length;
        if (number === 3) throw new TypeError("Failed to fetch");
        if (number === 5) return slowLast.promise;
        return reasons[number - 1] ? { status: 500, body: { error: reasons[number - 1] } } : { body: { ok: true } };
      },
    });
    const message = () => saveStatusMessage(getSaveStatus());
    const unsent = () => Object.keys(page.copy().unsent.characters);
    // As the store writes a player's change: the ids it touched go with it.
    const change = (roster, touched) => writeCopyNow({ roster, touched: { characters: touched } });
    t.mock.method(console, "warn", () => {});

    change([aria], [aria.id]);
    await whenSaveFileSettled();
    assert.equal(message(), "Changes are kept in this browser; the save file beside the program could not be updated: Cannot write save file: read-only folder");
    assert.deepEqual(unsent(), [aria.id], "the change is marked as not yet in the file");

    change([aria, bram], [bram.id]);
    await whenSaveFileSettled();
    assert.equal(message(), null);
    assert.deepEqual(unsent(), []);

    change([bram], [aria.id]);
    await whenSaveFileSettled();
    assert.match(message(), /could not be updated: the program is not running or cannot be reached$/);
    assert.deepEqual(unsent(), [aria.id], "a removal the file has not seen stays unsent");

    change([aria, bram], [aria.id]);
    change([aria, { ...bram, focus: 1 }], [bram.id]);
    await until(() => page.fetch.calls.length === 5);
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.equal(message(), null, "the first of the two reached the file");
    assert.deepEqual(unsent(), [bram.id], "the second is still on its way");
    slowLast.resolve({ body: { ok: true } });
    await whenSaveFileSettled();
    assert.deepEqual(unsent(), []);
  });

  it("when local storage refuses a change it is still sent to the file, kept in memory, and the player told", async (t) => {
    const log = captureConsole(t);
    const page = installPage({ stored: seedCopy({ characters: [aria] }) });
    const seen = [];
    const stop = onSaveStatusChange((status) => seen.push(saveStatusMessage(status)));
    t.after(stop);
    page.storage.failWrites = true;

    saveCharacters([aria, bram]);
    saveTreasureVault([gem]);
    await whenSaveFileSettled();

    assert.deepEqual(log.errors(), ["Failed to save characters to localStorage", "Failed to save characters to localStorage"]);
    assert.deepEqual(page.appSaves().map((body) => [names(body.characters), body.treasureVault.length]), [
      [["Aria", "Bram"], 0],
      [["Aria", "Bram"], 1],
    ], "the vault save carries the roster kept in memory, not the older stored one");
    assert.deepEqual(names(loadCharacters()), ["Aria", "Bram"], "later loads see the change");
    assert.match(seen.at(-1), /^This browser's storage refused the latest changes/);

    page.storage.failWrites = false;
    saveCharacters([bram]);
    await whenSaveFileSettled();
    assert.equal(saveStatusMessage(getSaveStatus()), null, "the banner goes once storage takes a change again");
  });
});

describe("import and export of characters", () => {
  beforeEach(() => whenSaveFileSettled());

  it("adds a single imported character in front under a new id and makes it active", async () => {
    const page = installPage({ stored: seedCopy({ characters: [aria], activeId: aria.id }) });

    assert.equal(importCharactersJson(JSON.stringify(bram)), true);
    await whenSaveFileSettled();

    const roster = page.copy().characters;
    assert.deepEqual(names(roster), ["Bram", "Aria"]);
    assert.match(roster[0].id, /^char_\d+_0_[0-9a-z]{6}$/);
    assert.equal(roster[1].id, aria.id);
    assert.equal(typeof roster[0].updatedAt, "number");
    assert.equal(getActiveCharacterId(), roster[0].id);
    assert.equal(page.appSaves().at(-1).activeCharacterId, roster[0].id);
  });

  it("gives every character of an imported list its own id and normalises it", () => {
    const page = installPage({ stored: seedCopy({ characters: [aria] }) });
    const legacy = { ...bram, inventory: [{ id: "i1", name: "Torches", quantity: 2 }] };

    assert.equal(importCharactersJson(JSON.stringify([legacy, legacy])), true);

    const roster = page.copy().characters;
    assert.equal(new Set(roster.map((character) => character.id)).size, 3);
    assert.match(roster[1].id, /^char_\d+_1_[0-9a-z]{6}$/);
    assert.equal(roster[0].inventory[0].name, "Torch");
  });

  it("refuses bad imports and changes nothing", async () => {
    const refused = [
      ["text that is not JSON", "{oops"],
      ["an empty list", "[]"],
      ["null", "null"],
      ["a number", "5"],
      ["an entry without a name", JSON.stringify([{ ...bram, name: "" }])],
      ["an entry without attributes", JSON.stringify({ name: "Bram" })],
      ["one bad entry among good ones", JSON.stringify([bram, { id: "x", name: "Nobody" }])],
      ["a list of entries that are not records", JSON.stringify([null, 5, {}])],
    ];
    for (const [label, text] of refused) {
      const page = installPage({ stored: seedCopy({ characters: [aria], activeId: aria.id }) });
      const before = page.storage.snapshot();
      assert.equal(importCharactersJson(text), false, label);
      await whenSaveFileSettled();
      assert.deepEqual(page.storage.snapshot(), before, label);
      assert.equal(page.fetch.calls.length, 0, label);
    }
  });

  it("leaves out entries that are not records, and says how many", async () => {
    clearLoadNotices();
    installPage({ stored: seedCopy({ characters: [aria], activeId: aria.id }) });
    assert.equal(importCharacters(JSON.stringify([bram, null, 5, "x", {}, []])), 1);
    assert.deepEqual(names(loadCharacters()), ["Bram", "Aria"]);
    assert.deepEqual(getLoadNotices(), ["5 entries of the imported file were not characters or Vault items and were left out."]);
  });

  it("refuses a record it cannot repair with one sentence naming the field, and changes nothing", async () => {
    const refused = [
      [{ ...bram, attributes: "STR 5" }, 'Cannot import "Bram": attributes must hold the six scores STR, DEX, CON, INT, WIS, CHA as numbers, not "STR 5".'],
      [{ ...bram, attributes: { ...bram.attributes, DEX: "quick" } }, 'Cannot import "Bram": attributes.DEX must be a whole number from 1 to 5, not "quick".'],
      [{ ...bram, coins: "lots" }, 'Cannot import "Bram": coins must be a whole number of at least 0, not "lots".'],
      [{ ...bram, activeConditions: "Cursed" }, 'Cannot import "Bram": activeConditions must be a list, not "Cursed".'],
      [{ ...bram, name: { first: "Bram" } }, 'Cannot import a character: the name must be text, not {"first":"Bram"}.'],
    ];
    for (const [entry, sentence] of refused) {
      const page = installPage({ stored: seedCopy({ characters: [aria], activeId: aria.id }) });
      const before = page.storage.snapshot();
      assert.throws(() => importCharacters(JSON.stringify([aria, entry])), { message: `Import failed: ${sentence}` });
      await whenSaveFileSettled();
      assert.deepEqual(page.storage.snapshot(), before, sentence);
      assert.equal(page.fetch.calls.length, 0, sentence);
    }
  });

  it("refuses a record nested too deeply to be written out, saying so, and changes nothing", async () => {
    // Built as text: the test itself could not write such a record out either.
    const deep = (levels) => `${JSON.stringify({ ...bram, notes: "@" }).replace('"@"', `${"[".repeat(levels)}${"]".repeat(levels)}`)}`;
    const page = installPage({ stored: seedCopy({ characters: [aria], activeId: aria.id }) });
    const before = page.storage.snapshot();
    assert.throws(() => importCharacters(`[${deep(5000)}]`), {
      message: 'Import failed: Cannot import "Bram": the record cannot be written out: its lists and objects are nested more than 1000 levels deep.',
    });
    await whenSaveFileSettled();
    assert.deepEqual(page.storage.snapshot(), before);
    assert.equal(page.fetch.calls.length, 0);
    assert.equal(importCharactersJson(deep(990)), true, "a deep record that can be written out is taken in");
  });

  it("takes in what it can repair, repaired", () => {
    const page = installPage({ stored: seedCopy({ characters: [aria] }) });
    const wild = { ...bram, currentHp: -50, maxHp: 8, focus: -2, coins: -500, socialLevel: 99, activeConditions: [null, 5] };
    assert.equal(importCharactersJson(JSON.stringify(wild)), true);
    const [stored] = page.copy().characters;
    // The maximum is worked out again from the level and scores: 9 for this level-1 Human.
    assert.deepEqual(
      [stored.maxHp, stored.currentHp, stored.focus, stored.coins, stored.socialLevel, stored.activeConditions],
      [9, -9, 0, 0, 15, []],
    );
  });

  it("exports the given character, or the first loaded one, as JSON indented by two spaces", () => {
    installPage({ stored: seedCopy({ characters: [aria, bram] }) });
    assert.equal(exportCharactersJson(bram), JSON.stringify(bram, null, 2));
    assert.equal(exportCharactersJson(), JSON.stringify(aria, null, 2));
  });
});

describe("the default character", () => {
  it("is the level-1 Human Fighter with equipment backed by inventory items", () => {
    const valerius = createDefaultCharacter();

    assert.match(valerius.id, /^char_\d+_default$/);
    assert.equal(valerius.name, "Valerius the Bold");
    assert.equal(valerius.playerName, "Player 1");
    assert.deepEqual(valerius.attributes, { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 3, CHA: 1 });
    assert.deepEqual(valerius.baseAttributes, valerius.attributes);
    assert.notEqual(valerius.baseAttributes, valerius.attributes);
    assert.deepEqual(
      [valerius.maxHp, valerius.currentHp, valerius.defense, valerius.focus, valerius.coins, valerius.socialLevel],
      [9, 9, 2, 1, 40, 2],
    );
    assert.deepEqual(Object.values(valerius.classLevels), [0, 0, 1, 0, 0, 0, 0, 0]);
    assert.deepEqual(
      valerius.skills.map((skill) => skill.id),
      ["fighter_assault", "fighter_grinding_teeth", "fighter_archery"],
    );

    for (const entry of valerius.equippedItems) {
      const item = valerius.inventory.find((candidate) => candidate.id === entry.inventoryItemId);
      assert.ok(item, `${entry.name} has its inventory item`);
      assert.equal(item.category, entry.category);
    }
    const defenses = valerius.equippedItems.map((entry) => entry.defenseValue ?? 0);
    assert.deepEqual(defenses, [0, 2, 1]);
    const weapon = valerius.equippedItems[0];
    const attack = valerius.attacks.find((candidate) => candidate.id === weapon.attackId);
    assert.equal(attack.sourceInventoryItemId, weapon.inventoryItemId);
    assert.equal(attack.weaponCategory, "one-handed-melee");
    assert.deepEqual(
      valerius.attacks.find((candidate) => candidate.id === "attack_unarmed"),
      {
        id: "attack_unarmed",
        name: "Bare hands (Fists / Kicks)",
        attribute: "STR",
        damageType: "Normal (Silver on Crit)",
        special: valerius.attacks[1].special,
        isMelee: true,
        weaponCategory: "bare-hands",
      },
    );
    assert.ok(valerius.inventory.some((item) => item.name === "Torch" && item.shopD66 === 34));
    assert.ok(valerius.inventory.some((item) => item.name === "A week's worth of food rations" && item.shopD66 === 66));
    assert.equal(valerius.background.hasBackground, true);
    for (const member of ["socialStanding", "secret", "parents", "flaw", "dramaticCue", "notes"]) {
      assert.ok(valerius.background[member], member);
    }
  });

  it("needs no repair, so storing it keeps it exactly as built", () => {
    const valerius = createDefaultCharacter();
    assert.equal(normalizeCharacterEquipment(valerius), valerius);
    assert.deepEqual(JSON.parse(JSON.stringify(valerius)), valerius);
  });
});
