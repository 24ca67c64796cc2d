"""A SOAP 1.1 quote service written with spyne, served on a free loopback port.

Prints "PORT <n>" once it listens, then serves until it is terminated."""
import logging
import sys
from wsgiref.simple_server import WSGIRequestHandler, make_server

import datetime
import decimal

from spyne import (Application, Array, ComplexModel, Date, Decimal, Double, Integer, ServiceBase,
                   Unicode, rpc)
from spyne.protocol.soap import Soap11
from spyne.server.wsgi import WsgiApplication


class Trade(ComplexModel):
    __namespace__ = "QuoteService"
    symbol = Unicode
    price = Decimal
    settled = Date
    tags = Array(Unicode)


class QuoteService(ServiceBase):
    @rpc(Unicode, _returns=Double)
    def getQuote(ctx, param1):
        return {"IBM": 123.5, "ACME": 7.25}.get(param1, 0.0)

    @rpc(Unicode, Integer, _returns=Unicode)
    def describe(ctx, param1, param2):
        return "%s x %d" % (param1, param2)

    @rpc(Unicode, _returns=Trade)
    def lastTrade(ctx, param1):
        return Trade(symbol=param1, price=decimal.Decimal("123456789012345.67"),
                     settled=datetime.date(2026, 12, 31), tags=["a<b", "c&d"])

    @rpc(Unicode, _returns=Integer)
    def volume(ctx, param1):
        return 42


class QuietHandler(WSGIRequestHandler):
    def log_message(self, *args):
        pass


def main():
    logging.basicConfig(level=logging.ERROR)
    application = Application([QuoteService], tns="QuoteService",
                              in_protocol=Soap11(), out_protocol=Soap11())
    server = make_server("127.0.0.1", 0, WsgiApplication(application), handler_class=QuietHandler)
    print("PORT %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
