// Character exports never take the vault export's or the full backup's file, and two characters
// of the same name never share one; the name sent is the stem the host writes.
import { describe, it } from "node:test";
import assert from "node:assert/strict";

import { saveExportInSaves } from "../../../web/src/persistence/backups.js";
import { safeFileStem } from "../../../web/src/persistence/exportNames.js";
import { installPage, plainCharacter } from "../helpers/page.js";

// The file names the host is asked for, one export after another.
async function exportedNames(characters) {
  const page = installPage();
  for (const character of characters) await saveExportInSaves("character", "{}", character);
  return page.fetch.to("/__export").map((call) => call.body.characterName);
}

describe("file names of character exports", () => {
  const ayla = plainCharacter("char_1_aaaa", "Ayla");
  const otherAyla = plainCharacter("char_2_bbbb", "Ayla");
  const long = "L".repeat(75);
  const cases = [
    ["a character called Vault", [plainCharacter("char_v", "Vault")], ["Vault (2)"]],
    ["the full backup's name in another letter case, with blanks and a dot", [plainCharacter("char_b", " vaelmoor_COMPLETE_save. ")], ["vaelmoor_COMPLETE_save (2)"]],
    ["two characters of one name, each exported twice", [ayla, otherAyla, ayla, otherAyla], ["Ayla", "Ayla (2)", "Ayla", "Ayla (2)"]],
    ["a third one whose name differs only in letter case", [ayla, otherAyla, plainCharacter("char_3", "AYLA")], ["Ayla", "Ayla (2)", "AYLA (3)"]],
    ["a long name keeps within 70 characters with its number", [plainCharacter("char_l1", long), plainCharacter("char_l2", long)], ["L".repeat(70), `${"L".repeat(66)} (2)`]],
  ];
  for (const [label, characters, expected] of cases) {
    it(label, async () => assert.deepEqual(await exportedNames(characters), expected));
  }

  it("the stem is the host's safe name, unchanged when made safe again", () => {
    const names = [[" con.txt ", "_con.txt"], ["COM0", "COM0"], ["LPT9", "_LPT9"], ["...", "Character"], ["a/b:c", "a_b_c"], ["x\u3000.", "x"]];
    for (const [name, stem] of names) {
      assert.equal(safeFileStem(name), stem, name);
      assert.equal(safeFileStem(stem), stem, name);
    }
  });
});
