// The page's local storage for the player's profile. Any access may throw (storage turned
// off, private modes, a full quota); each call answers with a status instead.
mergeInto(LibraryManager.library, {
  tp_storage_read: function (key, textOut) {
    var value;
    try {
      value = window.localStorage.getItem(UTF8ToString(key));
    } catch (e) {
      return -1;
    }
    if (value === null) return 0;
    var bytes = lengthBytesUTF8(value) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(value, ptr, bytes);
    HEAP32[textOut >> 2] = ptr;
    return 1;
  },
  tp_storage_write: function (key, text, length) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text, length));
      return 1;
    } catch (e) {
      return 0;
    }
  },
  tp_storage_move: function (from, to) {
    try {
      var store = window.localStorage;
      var value = store.getItem(UTF8ToString(from));
      if (value !== null) store.setItem(UTF8ToString(to), value);
      store.removeItem(UTF8ToString(from));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
