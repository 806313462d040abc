// The background of an existing character: roll or reroll the tables, link other characters,
// answer the questions, keep notes. "Save Background" hands the whole record over; closing
// without saving leaves the stored background as it was.
import { createElement as h, useState } from "react";
import { BACKGROUND_TEXTS, backgroundRecord, draftFromBackground } from "../../rules/character/backgroundDraft.js";
import { isRecord } from "../../rules/core/records.js";
import { useKeptDraft } from "../shared/useKeptDraft.js";
import { BUTTON, BUTTON_PRIMARY, FIELD, SECTION_TITLE, askingClose, modalFrame, useModalBehaviour } from "../creator/ModalFrame.js";
import { backgroundBody, backgroundSwitches } from "./BackgroundParts.js";

const DIALOG_ID = "vaelmoor-background";

export function BackgroundModal({ isOpen, onClose, character, partyCharacters = [], onSaveBackground }) {
  const [start] = useState(() => draftFromBackground(character?.background));
  // Typed answers outlive a reload: the next opening starts from them until saved or discarded.
  const [draft, setDraft, dropDraft] = useKeptDraft(
    character?.id ? `background_${character.id}` : "",
    start,
    (kept) => (isRecord(kept) ? draftFromBackground(kept) : null),
  );
  const [linkName, setLinkName] = useState("");
  const dirty = JSON.stringify(draft) !== JSON.stringify(start);
  const close = () => {
    dropDraft();
    onClose?.();
  };
  const requestClose = askingClose({ dirty, question: BACKGROUND_TEXTS.discard, onClose: close });
  useModalBehaviour(Boolean(isOpen && character), DIALOG_ID, requestClose);
  if (!isOpen || !character) return null;

  const save = () => {
    onSaveBackground?.(backgroundRecord(draft));
    close();
  };
  const others = (partyCharacters ?? []).filter((other) => other && other.id !== character.id);
  return modalFrame({
    id: DIALOG_ID,
    title: BACKGROUND_TEXTS.title,
    subtitle: character.name || "Nameless Adventurer",
    onRequestClose: requestClose,
    children: h(
      "div",
      { className: "space-y-5" },
      backgroundSwitches(draft, setDraft, false),
      draft.hasBackground
        ? backgroundBody({ draft, onChange: setDraft, creator: false, partyCharacters: others, editableLinks: true, linkName, onLinkName: setLinkName })
        : h("p", { className: "text-sm text-stone-400" }, BACKGROUND_TEXTS.skippedNote),
      draft.hasBackground
        ? h(
            "label",
            { className: "block" },
            h("span", { className: SECTION_TITLE + " block" }, BACKGROUND_TEXTS.notes),
            h("textarea", {
              name: "background-notes",
              rows: 3,
              className: FIELD,
              value: draft.notes,
              onChange: (event) => setDraft({ ...draft, notes: event.target.value }),
            }),
          )
        : null,
    ),
    footer: [
      h("button", { key: "cancel", type: "button", className: BUTTON, onClick: requestClose }, "Cancel"),
      h("button", { key: "save", type: "button", className: BUTTON_PRIMARY, onClick: save }, BACKGROUND_TEXTS.save),
    ],
  });
}

export default BackgroundModal;
