import { describe, it, afterEach } from "node:test";
import assert from "node:assert/strict";

import { folderId, isFolderId, setFolderId } from "../../../web/src/persistence/folderIdentity.js";

describe("the save folder's identity", () => {
  const saved = globalThis.window;
  afterEach(() => {
    globalThis.window = saved;
    setFolderId(null);
  });

  it("is the one the save file carries", () => {
    globalThis.window = { __VAELMOOR_APP_SAVE__: { characters: [], folderId: "folder_campaign_two" } };
    assert.equal(folderId(), "folder_campaign_two");
  });

  it("is made once for the page when the file carries none or a malformed one", () => {
    for (const given of [undefined, "", "short", "has space inside it", "x".repeat(65), 12345678, "../../etc"]) {
      setFolderId(null);
      globalThis.window = { __VAELMOOR_APP_SAVE__: { characters: [], folderId: given } };
      const first = folderId();
      assert.ok(isFolderId(first), `${given} → ${first}`);
      assert.notEqual(first, given);
      assert.equal(folderId(), first, "the same for the page's life");
    }
  });
});

describe("a folder whose save file carries no identity yet", () => {
  const saved = globalThis.window;
  afterEach(() => {
    globalThis.window = saved;
    setFolderId(null);
  });

  it("is known by its path, so a folder that cannot be written finds its copy at every start", () => {
    const at = (path) => {
      setFolderId(null);
      globalThis.window = { __VAELMOOR_APP_SAVE__: { characters: [] }, __VAELMOOR_SAVE_FOLDER__: path };
      return folderId();
    };
    const stick = at("E:\\Vaelmoor");
    assert.ok(isFolderId(stick));
    assert.equal(at("E:\\Vaelmoor"), stick);
    assert.notEqual(at("D:\\Campaigns\\Vaelmoor"), stick);
    assert.ok(isFolderId(at("/home/ana/" + "ü".repeat(300))));
  });
});
