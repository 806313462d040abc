import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { importFresh, settle } from "../support/modules.mjs";
import { bootFromSaveFile, installPage, plainCharacter } from "../helpers/page.js";
import { TEST_FOLDER } from "../helpers/localLayout.js";

const HERE = "/home/ana/Vaelmoor";
const rev = (count, at = `2026-12-30T10:00:0${count}.000Z`) => ({ count, at });
const aria = plainCharacter("c1", "Aria", { revision: rev(1) });
const bram = plainCharacter("c2", "Bram", { revision: rev(1) });
const saveOf = (characters, folderId = TEST_FOLDER) => ({ version: 2, characters, treasureVault: [], activeCharacterId: "c1", savedAt: "2026-12-30T10:00:00.000Z", folderId });

// The program as the page meets it: away, or serving a folder's file with its stamp. Every POST
// it takes becomes the file, with a new stamp.
function program() {
  const state = { away: false, folder: HERE, file: saveOf([aria, bram]), stamp: { size: 100, modified: 1000 } };
  state.responder = (call) => {
    if (state.away) throw new TypeError("Failed to fetch");
    if (call.url === "/__save_stamp") {
      // A look answered just before another computer's write landed.
      const seen = state.lagging ?? state.stamp;
      state.lagging = null;
      return { body: { ok: true, exists: true, ...seen, folder: state.folder } };
    }
    if (call.url === "/__app_save" && call.method === "GET") return { body: state.file };
    if (call.url === "/__app_save") {
      const expected = call.headers["X-Save-Expect"];
      if (expected !== undefined && expected !== `${state.stamp.size}:${state.stamp.modified}`) {
        return { status: 409, body: { error: "The save file was changed by another program since this page last read it." } };
      }
      state.file = call.body;
      state.stamp = { size: call.text.length, modified: state.stamp.modified + 1 };
      return { body: { ok: true, ...state.stamp } };
    }
    return { body: { ok: true } };
  };
  return state;
}

// A page on this folder's file, its store open and the watcher started, as the root does.
async function watchedPage(t, host) {
  const page = installPage({ responder: host.responder });
  bootFromSaveFile(page, host.file);
  page.window.__VAELMOOR_SAVE_FOLDER__ = HERE;
  page.window.__VAELMOOR_SAVE_STAMP__ = { ...host.stamp };
  t.mock.method(console, "warn", () => {});
  const [store, storage, watch, notices, status] = await importFresh(
    "src/persistence/store.js", "src/persistence/storage.js", "src/persistence/saveFileWatch.js", "src/persistence/loadNotices.js",
    "src/persistence/saveStatus.js",
  );
  const roster = storage.loadCharacters();
  store.openStore({ roster, activeId: "c1" });
  t.after(watch.startWatchingSaveFile());
  const answered = async () => {
    page.window.dispatchEvent(new Event("vaelmoor-host-answered"));
    for (let turn = 0; turn < 5; turn += 1) {
      await settle();
      await storage.whenSaveFileSettled();
    }
  };
  const posts = () => page.fetch.calls.filter((call) => call.url === "/__app_save" && call.method === "POST");
  const loseHp = (id) => {
    const next = store.storeRoster().map((c) => (c.id === id ? { ...c, currentHp: c.currentHp - 1 } : c));
    store.commit({ roster: next, change: "hit points" });
    storage.flushPendingSaves();
  };
  return { page, store, storage, notices, status, answered, posts, loseHp };
}
const hpOf = (save) => save.characters.map((c) => `${c.name}:${c.currentHp}`);

describe("writing the save file while another computer or another folder may have it", () => {
  test("another computer's write landing between the page's look and its save is refused by the program, merged, and kept", async (t) => {
    const host = program();
    const page = await watchedPage(t, host);
    const before = page.posts().length;
    host.lagging = { ...host.stamp };
    host.file = saveOf([aria, { ...bram, currentHp: bram.currentHp - 3, revision: rev(2) }]);
    host.stamp = { size: 333, modified: 3000 };
    page.loseHp("c1");
    await page.answered();
    assert.deepEqual(hpOf(host.file), [`Aria:${aria.currentHp - 1}`, `Bram:${bram.currentHp - 3}`]);
    assert.ok(page.posts().length - before >= 2, "the refused save, then the merge's");
    assert.equal(page.status.getSaveStatus().fileProblem, null, "no problem told: the merge was saved");
  });

  test("a change kept while the program was away is merged with what another computer wrote meanwhile, and never sent over it", async (t) => {
    const host = program();
    const page = await watchedPage(t, host);
    const start = hpOf(host.file);
    host.away = true;
    page.loseHp("c1");
    await page.storage.whenSaveFileSettled();
    const postsWhileAway = page.posts().length;

    // Another computer changed Bram and wrote the file.
    host.away = false;
    host.file = saveOf([aria, { ...bram, currentHp: bram.currentHp - 3, revision: rev(2) }]);
    host.stamp = { size: 222, modified: 2000 };
    await page.answered();

    const sent = page.posts().slice(postsWhileAway);
    assert.equal(sent.length, 1, "only the merge went to the file, not the body built before it");
    assert.deepEqual(hpOf(sent[0].body), [`Aria:${aria.currentHp - 1}`, `Bram:${bram.currentHp - 3}`]);
    assert.notDeepEqual(hpOf(host.file), start);
    assert.deepEqual(page.store.storeRoster().map((c) => c.currentHp), [aria.currentHp - 1, bram.currentHp - 3]);
    assert.deepEqual(page.notices.getLoadNotices(), [], "nothing kept twice");

    // The file holds it now: a later heartbeat reads nothing and sends nothing.
    const reads = page.page.fetch.calls.filter((call) => call.url === "/__app_save" && call.method === "GET").length;
    await page.answered();
    assert.equal(page.page.fetch.calls.filter((call) => call.url === "/__app_save" && call.method === "GET").length, reads);
    assert.equal(page.posts().length, postsWhileAway + 1);
  });

  test("when another folder's program answers after an outage, nothing of this folder is sent to it, and the player is told", async (t) => {
    const host = program();
    const page = await watchedPage(t, host);
    host.away = true;
    page.loseHp("c1");
    await page.storage.whenSaveFileSettled();
    const postsWhileAway = page.posts().length;

    host.away = false;
    host.folder = "/media/stick/Vaelmoor";
    host.file = saveOf([plainCharacter("z1", "Zed", { revision: rev(1) })], "folder_stick_campaign");
    host.stamp = { size: 333, modified: 3000 };
    await page.answered();
    page.loseHp("c1"); // a change made after that waits as well
    await page.answered();

    assert.equal(page.posts().length, postsWhileAway);
    assert.deepEqual(hpOf(host.file), ["Zed:" + host.file.characters[0].currentHp]);
    assert.match(page.notices.getLoadNotices().join("\n"), /now runs from another folder \(\/media\/stick\/Vaelmoor\)/);
    assert.match(page.status.saveStatusMessage(page.status.getSaveStatus()), /another folder/);
  });
});
