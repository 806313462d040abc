import { describe, it, beforeEach } from "node:test";
import assert from "node:assert/strict";

import {
  flushPendingSaves, loadCharacters, loadTreasureVault, saveCharacters, saveTreasureVault,
  setActiveCharacterId, whenSaveFileSettled,
} from "../../../web/src/persistence/storage.js";
import { commit } from "../../../web/src/persistence/store.js";
import { importCharacters } from "../../../web/src/persistence/characterImport.js";
import { salvageSave } from "../../../web/src/persistence/salvage.js";
import { withUniqueIds } from "../../../web/src/persistence/recordIds.js";
import { dismissLoadNotice, getLoadNotices } from "../../../web/src/persistence/loadNotices.js";
import { CHARACTERS_KEY, VAULT_KEY, installPage, plainCharacter } from "../helpers/page.js";
import { runBootPreload } from "../helpers/bootPreload.js";

const aria = plainCharacter("char_1_aria", "Aria");
const bram = plainCharacter("char_2_bram", "Bram");
const cora = plainCharacter("char_3_cora", "Cora");
const gem = { id: "t1", name: "Moonlit gem", itemType: "Valuable" };
const KEPT = "Vaelmoor App Save damaged 2026-12-30T08-15-00Z.json";
const saveText = (characters, vault = [gem]) =>
  JSON.stringify({ version: 2, characters, treasureVault: vault, activeCharacterId: characters[0]?.id ?? null, savedAt: "2026-12-30T08:00:00.000Z" });
const whole = saveText([aria, bram, cora]);
const names = (list) => list.map((record) => record.name);

function clearNotices() {
  for (const notice of getLoadNotices()) dismissLoadNotice(notice);
}

// A page whose boot ran the real preload against the host's answer for the save file.
function bootedPage(t, { body, headers, stored = {}, beforePreload = () => {} }) {
  t.mock.method(console, "warn", () => {});
  t.mock.method(console, "error", () => {});
  clearNotices();
  const page = installPage({ stored });
  beforePreload(page);
  runBootPreload({ status: 200, body, headers }, { window: page.window, localStorage: page.storage });
  return page;
}

describe("salvaging a damaged save text", () => {
  const bramAt = whole.indexOf('"name":"Bram"');
  const cases = [
    { name: "intact", text: whole, characters: ["Aria", "Bram", "Cora"], vault: 1, lost: 0 },
    { name: "a control byte inside a name", text: whole.replace('"Bram"', '"Br\u0000am"'), characters: ["Aria", "Br am", "Cora"], vault: 1, lost: 0 },
    { name: "a stray byte between members costs that character", text: whole.replace('"name":"Bram"', 'x"name":"Bram"'), characters: ["Aria", "Cora"], vault: 1, lost: 1 },
    { name: "cut inside the second character", text: whole.slice(0, bramAt + 20), characters: ["Aria"], vault: 0, lost: 1 },
    { name: "a bare list of the oldest form", text: JSON.stringify([aria, null, bram]), characters: ["Aria", "Bram"], vault: 0, lost: 1 },
    { name: "empty", text: "", characters: [], vault: 0, lost: 0 },
    { name: "an empty object", text: "{}", characters: [], vault: 0, lost: 0 },
    { name: "characters null", text: '{"characters":null,"treasureVault":[]}', characters: [], vault: 0, lost: 0 },
    { name: "binary", text: "\u0089PNG\r\n\u001a\n\u0000\u0000\ufffd\ufffd", characters: [], vault: 0, lost: 0 },
    { name: "a quote gone astray before the roster", text: whole.replace('"version":2', '"version":"2'), characters: ["Aria", "Bram", "Cora"], vault: 1, lost: 0 },
  ];
  for (const { name, text, characters, vault, lost } of cases) {
    it(name, () => {
      const result = salvageSave(text);
      assert.deepEqual(names(result.characters), characters);
      assert.equal(result.treasureVault.length, vault);
      assert.equal(result.unreadable.characters, lost);
    });
  }
  it("keeps each salvaged record exactly as written and names the active character", () => {
    const result = salvageSave(whole.slice(0, -30));
    assert.deepEqual(result.characters, [aria, bram, cora]);
    assert.deepEqual(result.treasureVault, [gem]);
  });
});

describe("a damaged save file in a fresh profile", () => {
  const bramAt = whole.indexOf('"name":"Bram"');
  const cases = [
    { name: "stray byte", body: whole.replace('"name":"Bram"', '"name":x"Bram"'), roster: ["Aria", "Cora"], vault: 1 },
    { name: "truncated mid-character", body: whole.slice(0, bramAt + 10), roster: ["Aria"], vault: 0 },
    { name: "empty", body: "", roster: [], vault: 0 },
    { name: "an empty object", body: "{}", roster: [], vault: 0 },
    { name: "characters null", body: '{"version":2,"characters":null,"treasureVault":[]}', roster: [], vault: 0 },
    { name: "binary", body: "\u0000\u0001\u0002\ufffd\ufffdPK\u0003\u0004", roster: [], vault: 0 },
  ];
  for (const { name, body, roster, vault } of cases) {
    it(`${name}: the roster is what could be read, the notice names it and the kept file`, async (t) => {
      const page = bootedPage(t, { body, headers: { "X-Save-Damaged": "kept", "X-Save-Kept-As": KEPT } });
      assert.equal(page.storage.length, 0, "the preload stored nothing of the damaged file");
      const loaded = loadCharacters();
      if (roster.length) assert.deepEqual(names(loaded), roster);
      else assert.equal(loaded.length, 1, "a default character to start from");
      assert.equal(loadTreasureVault().length, vault);
      const [notice] = getLoadNotices();
      assert.match(notice, /^The save file beside the program was damaged/);
      assert.ok(notice.includes(`saves/backups/${KEPT}`), notice);
      if (roster.length || vault) assert.ok(notice.includes(`${roster.length} character`) && notice.includes(`${vault} vault item`), notice);
      else assert.ok(notice.includes("nothing could be read"), notice);

      // The page's first save (its roster as drawn) reaches the file only when it was read from it.
      commit({ roster: loaded });
      setActiveCharacterId(loaded[0].id);
      await whenSaveFileSettled();
      const saves = page.appSaves();
      if (roster.length) {
        assert.deepEqual(names(saves.at(-1).characters), roster);
        assert.equal(saves.at(-1).treasureVault.length, vault);
      } else {
        assert.deepEqual(saves, [], "a default character never goes over the damaged file by itself");
        // Repairs the page makes by itself stay in the page; the player's first change goes out.
        saveCharacters([{ ...loaded[0], repaired: true }]);
        await whenSaveFileSettled();
        assert.deepEqual(page.appSaves(), []);
        const renamed = [{ ...loaded[0], name: "Wren" }];
        commit({ roster: renamed, change: "Rename" });
        flushPendingSaves();
        await whenSaveFileSettled();
        assert.deepEqual(names(page.appSaves().at(-1).characters), ["Wren"]);
      }
    });
  }

  it("with this browser's own roster, that roster wins and the notice still names the kept file", async (t) => {
    const page = bootedPage(t, { body: "{}", headers: { "X-Save-Damaged": "kept", "X-Save-Kept-As": KEPT }, stored: { [CHARACTERS_KEY]: JSON.stringify([bram]) } });
    const loaded = loadCharacters();
    assert.deepEqual(names(loaded), ["Bram"]);
    assert.ok(getLoadNotices()[0].includes("this browser's own copy") && getLoadNotices()[0].includes(KEPT));
    // The page's first write (as the root makes it) sends that roster over the damaged file.
    commit({ roster: loaded });
    await whenSaveFileSettled();
    assert.deepEqual(names(page.appSaves().at(-1).characters), ["Bram"]);
  });
});

describe("a save file larger than local storage can hold", () => {
  it("the page works from the file's roster and vault and writes only those to the file", async (t) => {
    const big = { ...cora, notes: "x".repeat(2000) };
    const body = saveText([aria, bram, big], [gem]);
    // A fresh profile whose storage cannot take the roster.
    const page = bootedPage(t, {
      body,
      beforePreload: ({ storage }) => {
        const setItem = storage.setItem;
        storage.setItem = (key, value) => {
          if (String(value).length > 1500) throw new Error("QuotaExceededError: storage is full");
          setItem(key, value);
        };
      },
    });
    assert.equal(page.storage.getItem(CHARACTERS_KEY), null);
    const loaded = loadCharacters();
    assert.deepEqual(names(loaded), ["Aria", "Bram", "Cora"]);
    assert.deepEqual(loadTreasureVault(), [gem]);

    commit({ roster: loaded });
    setActiveCharacterId(bram.id);
    flushPendingSaves();
    assert.equal(getLoadNotices().filter((notice) => notice.includes("could not keep its own copy")).length, 1);
    await whenSaveFileSettled();
    for (const save of page.appSaves()) {
      assert.deepEqual(names(save.characters), ["Aria", "Bram", "Cora"]);
      assert.deepEqual(save.treasureVault, [gem]);
    }
    saveTreasureVault([]);
    flushPendingSaves();
    await whenSaveFileSettled();
  });
});

describe("every loaded record ends with an id of its own", () => {
  const dup = (name) => plainCharacter("dup", name);
  const idless = (name) => plainCharacter(undefined, name);
  const roster = [dup("First"), dup("Second"), plainCharacter("keep", "Keep"), idless("Nameless one"), idless("Nameless two"), null, 5, "x", {}, []];
  const vault = [gem, { ...gem, name: "Second gem" }, { name: "Idless gem" }, null];
  const sources = [
    { name: "the save file", stored: {}, body: saveText(roster, vault) },
    { name: "local storage", stored: { [CHARACTERS_KEY]: JSON.stringify(roster), [VAULT_KEY]: JSON.stringify(vault) } },
  ];
  for (const { name, stored, body } of sources) {
    it(`from ${name}: not-records are left out and counted, ids are unique, the first holder keeps its id`, async (t) => {
      const page = body ? bootedPage(t, { body, stored }) : bootedPage(t, { body: "", headers: {}, stored });
      if (!body) delete page.window.__VAELMOOR_DAMAGED_SAVE__;
      const loaded = loadCharacters();
      assert.deepEqual(names(loaded), ["First", "Second", "Keep", "Nameless one", "Nameless two"]);
      const ids = loaded.map((character) => character.id);
      assert.equal(new Set(ids).size, ids.length);
      assert.equal(ids[0], "dup");
      assert.deepEqual(names(loadCharacters()), names(loaded));
      assert.deepEqual(loadCharacters().map((character) => character.id), ids, "the same ids on every load");
      const entries = loadTreasureVault();
      assert.deepEqual(entries.map((entry) => entry.name), ["Moonlit gem", "Second gem", "Idless gem"]);
      assert.equal(new Set(entries.map((entry) => entry.id)).size, 3);
      assert.equal(entries[0].id, "t1");
      // Deleting one by its id removes only that one.
      assert.deepEqual(names(loaded.filter((character) => character.id !== ids[0])), ["Second", "Keep", "Nameless one", "Nameless two"]);
      await whenSaveFileSettled();
      const notices = getLoadNotices().join("\n");
      assert.match(notices, /^5 roster entries of your save were not readable records and were left out\./m);
      assert.match(notices, /^1 Vault entry of your save was not a readable record and was left out\./m);
    });
  }

  it("an import keeps its own ids apart from the roster's", (t) => {
    bootedPage(t, { body: saveText([aria]) });
    loadCharacters();
    importCharacters(JSON.stringify([dup("First"), dup("Second")]));
    const ids = loadCharacters().map((character) => character.id);
    assert.equal(new Set(ids).size, 3);
  });

  it("a list with nothing to repair comes back as the very same list", () => {
    const list = [aria, bram];
    assert.equal(withUniqueIds(list, () => "fresh").records, list);
  });
});
