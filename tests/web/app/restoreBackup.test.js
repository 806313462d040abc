import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { ACTIVE_KEY, CHARACTERS_KEY, mountRoot } from "../helpers/rootApp.js";
import { classLevels, makeCharacter } from "../fixtures/characters.js";

const stored = (id, name, extra = {}) =>
  makeCharacter({ id, name, race: "Elf", totalLevel: 2, classLevels: classLevels({ Rogue: 2 }), maxHp: undefined, focus: 1, ...extra });

const NEWER = "Vaelmoor App Save 2026-12-30T08-15-00Z.json";
const BROKEN = "Vaelmoor App Save 2026-12-29T21-00-00Z.json";
const OLDER = "Vaelmoor App Save 2026-12-28T10-00-00Z.json";
const LIST = {
  backups: [
    { name: NEWER, savedAt: "2026-12-30T08:15:00Z", size: 2048, characters: 2 },
    { name: BROKEN, savedAt: "2026-12-29T21:00:00Z", size: 17, unreadable: true },
    { name: OLDER, savedAt: "2026-12-28T10:00:00Z", size: 900, characters: 1 },
  ],
};
const FULL_BACKUP = {
  version: 2,
  characters: [stored("old1", "Dara"), stored("old2", "Edda")],
  treasureVault: [{ id: "v9", name: "Crown" }],
  activeCharacterId: "old2",
  savedAt: "2026-12-30T08:15:00Z",
};

// The host's two backup paths; `files` maps a name to its bytes, other names answer 404.
const host = ({ list = { status: 200, body: LIST }, files = {} } = {}) => (call) => {
  if (call.url === "/__backups") {
    if (list instanceof Error) throw list;
    return list;
  }
  if (call.url.startsWith("/__backup?name=")) {
    const name = decodeURIComponent(call.url.slice("/__backup?name=".length));
    return name in files ? { status: 200, body: files[name] } : { status: 404, body: { error: "No such backup." } };
  }
  return { status: 200, body: { ok: true } };
};

async function openRestore(t, responder) {
  const app = await mountRoot(t, {
    storage: { [CHARACTERS_KEY]: JSON.stringify([stored("c1", "Aria")]), [ACTIVE_KEY]: "c1" },
    responder,
  });
  await app.click(app.button("Restore from Backup"));
  await app.idle();
  const dialog = () => app.root.querySelector("[data-dialog=restore-backup]");
  const row = (name) => [...dialog().querySelectorAll("li")].find((li) => li.textContent.includes(name));
  return { ...app, dialog, row };
}

describe("Restore from Backup", () => {
  test("lists the backups newest first; an unreadable one is shown as such and offers nothing to click", async (t) => {
    const app = await openRestore(t, host());
    const rows = [...app.dialog().querySelectorAll("li")].map((li) => li.textContent);
    assert.deepEqual(rows.map((text) => [NEWER, BROKEN, OLDER].find((name) => text.includes(name))), [NEWER, BROKEN, OLDER]);
    assert.match(rows[0], /2\.0 KB · 2 characters/);
    assert.match(rows[2], /900 bytes · 1 character$/);
    assert.match(rows[1], /Unreadable: this backup cannot be imported\./);
    assert.equal(app.row(BROKEN).querySelector("button"), null);
    assert.ok(app.row(NEWER).querySelector("button"));
  });

  test("a full backup's characters and treasures the roster lacks are taken back under their own ids, as one undo step", async (t) => {
    const app = await openRestore(t, host({ files: { [NEWER]: JSON.stringify(FULL_BACKUP, null, 2) } }));
    await app.click(app.row(NEWER).querySelector("button"));
    await app.idle();
    assert.equal(app.fetch.to(`/__backup?name=${encodeURIComponent(NEWER)}`).length, 1);
    assert.deepEqual(app.asked, [["alert", "Restored: 2 characters added, 0 brought back, 0 replaced; 1 Vault item added. Nothing was doubled."]]);
    assert.equal(app.dialog(), null, "the dialog closed");
    assert.deepEqual(app.roster().map((c) => [c.id, c.name]), [["old1", "Dara"], ["old2", "Edda"], ["c1", "Aria"]]);
    assert.equal(app.undoButton().title, "Undo: restore of 2 characters from a backup");
    assert.deepEqual(JSON.parse(app.snapshot()["vaelmoor_treasure_vault_v1"]).map((entry) => entry.name), ["Crown"]);
    await app.click(app.undoButton());
    assert.deepEqual(app.roster().map((c) => c.name), ["Aria"]);
    assert.deepEqual(JSON.parse(app.snapshot()["vaelmoor_treasure_vault_v1"]), []);
  });

  test("a damaged backup offers the characters that can be read, takes them back, and says how many could not be", async (t) => {
    const whole = JSON.stringify(FULL_BACKUP);
    const cut = whole.slice(0, whole.indexOf('"name":"Edda"'));
    const app = await openRestore(t, host({ files: { [BROKEN]: cut } }));
    assert.match(app.row(BROKEN).textContent, /damaged: 1 character can be read, 1 cannot/);
    await app.click(app.row(BROKEN).querySelector("button"));
    await app.idle();
    assert.deepEqual(app.asked, [
      ["alert", "Restored: 1 character added, 0 brought back, 0 replaced; 0 Vault items added. Nothing was doubled. 1 character of the damaged backup could not be read."],
    ]);
    assert.deepEqual(app.roster().map((c) => c.name), ["Dara", "Aria"]);
  });

  test("a backup holding a bare list of characters is taken back the same way", async (t) => {
    const app = await openRestore(t, host({ files: { [OLDER]: JSON.stringify([stored("x1", "Fenn")]) } }));
    await app.click(app.row(OLDER).querySelector("button"));
    await app.idle();
    assert.deepEqual(app.asked, [["alert", "Restored: 1 character added, 0 brought back, 0 replaced; 0 Vault items added. Nothing was doubled."]]);
    assert.deepEqual(app.roster().map((c) => c.name), ["Fenn", "Aria"]);
  });

  test("a sync service's conflict copy is offered first, in one plain line, and taken in by id without doubling", async (t) => {
    const COPY = "Vaelmoor App Save (Ana's conflicted copy 2026-12-30).json";
    const list = { backups: [...LIST.backups, { name: COPY, savedAt: "2026-12-30T18:40:00Z", size: 4096, characters: 2, conflictCopy: true }] };
    const files = {};
    const app = await openRestore(t, host({ list: { status: 200, body: list }, files }));
    // Ana's computer holds the same Aria as this one and a Wren this one never saw.
    const [aria] = (await app.lastAppSave()).characters;
    files[COPY] = JSON.stringify({ version: 2, characters: [aria, stored("w1", "Wren")], treasureVault: [], activeCharacterId: "w1", savedAt: "2026-12-30T18:40:00Z" });
    const rows = [...app.dialog().querySelectorAll("li")];
    assert.ok(rows[0].textContent.includes(COPY), "the conflict copy comes first");
    assert.ok(rows[0].hasAttribute("data-conflict-copy"));
    assert.equal(rows.filter((li) => li.hasAttribute("data-conflict-copy")).length, 1);
    const line = rows[0].querySelector("button span:last-child").textContent;
    assert.match(line, /^Conflict copy from a sync service — .*2026.* · 2 characters$/);
    assert.equal(app.root.ownerDocument.activeElement, rows[0].querySelector("button"), "the keyboard starts on it");
    await app.click(rows[0].querySelector("button"));
    await app.idle();
    assert.equal(app.fetch.to(`/__backup?name=${encodeURIComponent(COPY)}`).length, 1);
    assert.deepEqual(app.asked, [["alert", "Restored: 1 character added, 0 brought back, 0 replaced; 0 Vault items added. Nothing was doubled."]]);
    assert.deepEqual(app.roster().map((c) => [c.id, c.name]), [["c1", "Aria"], ["w1", "Wren"]]);
  });

  test("no backups: the dialog says when one is made", async (t) => {
    const app = await openRestore(t, host({ list: { status: 200, body: { backups: [] } } }));
    assert.match(app.dialog().textContent, /No backups yet: the companion keeps one before it replaces the save file, at most every 10 minutes\./);
  });

  const listFailures = [
    ["the host cannot be reached", new TypeError("Failed to fetch"), "The backups could not be listed: the program is not running or cannot be reached."],
    ["the host refuses", { status: 403, body: { error: "Forbidden." } }, "The backups could not be listed: Forbidden."],
    ["the host answers without a reason", { status: 500, body: "<html>" }, "The backups could not be listed: the program answered with status 500."],
    ["the answer is not a list", { status: 200, body: { files: [] } }, "The backups could not be listed: the program's answer could not be read."],
  ];
  for (const [name, list, message] of listFailures) {
    test(`listing fails when ${name}: the dialog says why and offers another try`, async (t) => {
      const app = await openRestore(t, host({ list }));
      assert.equal(app.dialog().querySelector("[role=alert]").textContent, message);
      app.fetch.responder = host();
      await app.click([...app.dialog().querySelectorAll("button")].find((b) => b.textContent === "Try again"));
      await app.idle();
      assert.ok(app.row(NEWER), "the list after the second try");
    });
  }

  const importFailures = [
    ["an unknown name", {}, "Import failed: No such backup."],
    ["a file that is not a save", { [NEWER]: JSON.stringify({ characters: [] }) }, "Import failed: Invalid full backup. Expected characters and treasureVault arrays."],
    ["a file that does not parse", { [NEWER]: "{\"version\":2," }, "Import failed: this backup is not a readable save file."],
  ];
  for (const [name, files, message] of importFailures) {
    test(`${name} is reported and changes nothing`, async (t) => {
      const app = await openRestore(t, host({ files }));
      const before = app.snapshot();
      await app.click(app.row(NEWER).querySelector("button"));
      await app.idle();
      assert.deepEqual(app.asked, [["alert", message]]);
      assert.deepEqual(app.snapshot(), before);
      assert.ok(app.dialog(), "the dialog stays open for another choice");
    });
  }
});

describe("Restore from Backup never doubles", () => {
  const VAULT = "vaelmoor_treasure_vault_v1";
  const vaultOf = (app) => JSON.parse(app.snapshot()[VAULT]);
  const ids = (list) => list.map((record) => record.id);
  // The host serves the save file as it was (the backup it keeps before a shrink).
  const serving = (files) => host({ list: { status: 200, body: { backups: [{ name: NEWER, savedAt: "2026-12-30T08:15:00Z", size: 10, characters: 3 }] } }, files });

  test("three characters, one deleted, the newest backup restored: three again, none twice; Undo: two", async (t) => {
    const files = {};
    const app = await mountRoot(t, {
      storage: {
        [CHARACTERS_KEY]: JSON.stringify([stored("c1", "Aria"), stored("c2", "Bram"), stored("c3", "Cora")]),
        [ACTIVE_KEY]: "c1",
        [VAULT]: JSON.stringify([{ id: "v1", name: "Gem" }, { id: "v2", name: "Idol" }, { id: "v3", name: "Crown" }]),
      },
      dialogs: { confirm: [true] },
      responder: (call) => serving(files)(call),
    });
    files[NEWER] = JSON.stringify(await app.lastAppSave());
    await app.click(app.root.querySelector("button[aria-haspopup=menu]"));
    await app.click(app.root.querySelectorAll('button[title="Delete character"]')[1]);
    assert.deepEqual(ids(app.roster()), ["c1", "c3"]);

    await app.click(app.button("Restore from Backup"));
    await app.idle();
    await app.click(app.root.querySelector("[data-dialog=restore-backup] li button"));
    await app.idle();
    assert.deepEqual(app.asked.at(-1), ["alert", "Restored: 0 characters added, 1 brought back, 0 replaced; 0 Vault items added. Nothing was doubled."]);
    assert.deepEqual(ids(app.roster()), ["c1", "c2", "c3"]);
    assert.deepEqual(ids(vaultOf(app)), ["v1", "v2", "v3"]);
    assert.deepEqual(ids((await app.lastAppSave()).characters), ["c1", "c2", "c3"], "the save file too");

    await app.click(app.undoButton());
    assert.deepEqual(ids(app.roster()), ["c1", "c3"]);
    assert.deepEqual(ids(vaultOf(app)), ["v1", "v2", "v3"]);
  });

  // Aria changed since the backup, which also holds Dara and an older Gem and a Ring.
  const backup = {
    version: 2,
    characters: [stored("c1", "Aria", { focus: 3 }), stored("c9", "Dara")],
    treasureVault: [{ id: "v1", name: "Gem", customName: "Old gem" }, { id: "v8", name: "Ring" }],
    activeCharacterId: "c1",
    savedAt: "2026-12-30T08:15:00Z",
  };
  const CHOICES = [
    // answer, Aria's focus after, names in the roster, vault after (ids and shown names), undo steps
    ["Replace those", 3, ["Aria", "Dara"], [["v1", "Old gem"], ["v8", "Ring"]], 1],
    ["Keep mine, add the rest", 1, ["Aria", "Dara"], [["v1", "Gem"], ["v8", "Ring"]], 1],
    ["Cancel", 1, ["Aria"], [["v1", "Gem"]], 0],
  ];
  for (const [answer, focus, names, vault, steps] of CHOICES) {
    test(`a backup that would replace what the roster holds lists it and asks; "${answer}"`, async (t) => {
      const app = await mountRoot(t, {
        storage: {
          [CHARACTERS_KEY]: JSON.stringify([stored("c1", "Aria")]),
          [ACTIVE_KEY]: "c1",
          [VAULT]: JSON.stringify([{ id: "v1", name: "Gem" }]),
        },
        responder: serving({ [NEWER]: JSON.stringify(backup) }),
      });
      const held = () => [CHARACTERS_KEY, VAULT, "vaelmoor_history_v1"].map((key) => app.snapshot()[key]);
      const before = held();
      await app.click(app.button("Restore from Backup"));
      await app.idle();
      await app.click(app.root.querySelector("[data-dialog=restore-backup] li button"));
      await app.idle();
      const choice = app.root.querySelector("[data-restore-choice]");
      const group = (name) => choice.querySelector(`[data-restore-group="${name}"]`)?.textContent ?? null;
      assert.match(group("add"), /Would add \(1\).*Dara/);
      assert.match(group("replace"), /Would replace \(same character, other content\) \(1\).*Aria/);
      assert.match(group("vault-add"), /Ring/);
      assert.match(group("vault-replace"), /Gem/);
      assert.equal(group("bring-back"), null);
      assert.deepEqual(held(), before, "nothing changes before the answer");
      await app.click([...choice.querySelectorAll("button")].find((b) => b.textContent === answer));
      await app.idle();
      const roster = app.roster();
      assert.deepEqual(roster.map((c) => c.name).sort(), [...names].sort());
      assert.equal(roster.find((c) => c.id === "c1").focus, focus);
      assert.equal(new Set(ids(roster)).size, roster.length, "no id twice");
      assert.deepEqual(vaultOf(app).map((entry) => [entry.id, entry.customName || entry.name]), vault);
      const history = app.snapshot()["vaelmoor_history_v1"];
      assert.equal(history ? JSON.parse(history).undo.length : 0, steps);
      if (answer === "Cancel") assert.ok(app.root.querySelector("[data-dialog=restore-backup] li button"), "back to the list");
    });
  }
});

describe("Import All of a backup holding characters the roster has", () => {
  const backup = {
    version: 2,
    characters: [stored("c1", "Aria", { focus: 3 }), stored("c3", "Cora")],
    treasureVault: [{ id: "v1", name: "Gem", customName: "Old gem" }, { id: "v5", name: "Ring" }],
    activeCharacterId: "c1",
    savedAt: "2026-12-30T08:15:00Z",
  };
  const ANSWERS = [
    // prompt answer, Aria's focus, ids in the roster, vault (id, shown name)
    ["1", 3, ["c1", "c3", "c2"], [["v1", "Old gem"], ["v5", "Ring"]]],
    ["2", 1, ["c1", "c3", "c2"], [["v1", "Gem"], ["v5", "Ring"]]],
    ["3", 1, ["c1", "c2"], [["v1", "Gem"]]],
    [null, 1, ["c1", "c2"], [["v1", "Gem"]]],
  ];
  for (const [answer, focus, ids, vault] of ANSWERS) {
    test(`is merged by id, never doubled; answer ${answer}`, async (t) => {
      const app = await mountRoot(t, {
        storage: {
          [CHARACTERS_KEY]: JSON.stringify([stored("c1", "Aria"), stored("c2", "Bram")]),
          [ACTIVE_KEY]: "c1",
          vaelmoor_treasure_vault_v1: JSON.stringify([{ id: "v1", name: "Gem" }]),
        },
        dialogs: { prompt: [answer] },
      });
      const input = app.root.querySelector("#vaelmoor-import-all");
      Object.defineProperty(input, "files", { value: [{ name: "b.json", text: async () => JSON.stringify(backup) }], configurable: true });
      input.dispatchEvent(new app.dom.window.Event("input", { bubbles: true }));
      input.dispatchEvent(new app.dom.window.Event("change", { bubbles: true }));
      await app.idle();
      const question = app.asked.find(([kind]) => kind === "prompt");
      assert.match(question[1], /nothing is doubled:\n1\. Replace those\n2\. Keep mine, add the rest\n3\. Cancel$/);
      assert.deepEqual(app.roster().map((c) => c.id), ids);
      assert.equal(app.roster()[0].focus, focus);
      assert.deepEqual(JSON.parse(app.snapshot().vaelmoor_treasure_vault_v1).map((e) => [e.id, e.customName || e.name]), vault);
    });
  }
});
